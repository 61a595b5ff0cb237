/*
 * Uploads or verifies a list of controllers by starting one child klxctl per controller, a bounded
 * number at a time, then prints the outcomes as a table or as JSON lines. runFleet reads the list,
 * resolves each device through the user's port table and hands FleetRun records to runAll. runAll
 * starts children on an event loop as others finish; each child gets the file DIR/NAME.qtd and a
 * settings store of its own under a temporary folder. collect takes each child's JSON info line
 * and its other output, and both the result column and the overall exit code come from the
 * children's exit codes.
 */
#include "fleet.h"

#include "cli_context.h"
#include "stop_signals.h"
#include "terminal.h"

#include "core/settings.h"
#include "link/port_table.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <memory>
#include <sys/prctl.h>
#include <unistd.h>

namespace klxctl {

using namespace klx;

namespace {

// The run of one controller and what it reported.
struct FleetRun
{
    FleetEntry entry;
    std::unique_ptr<QProcess> process;
    QElapsedTimer clock;
    // Taken from `clock` when the child finishes; stays 0 for a run that never started or failed
    // to start.
    qint64 elapsedMs = 0;
    // Stays -1 until a normal exit sets it, so a crashed child also leaves -1. It becomes
    // ExitFileError when linkProblem refuses the run before it starts.
    int exitCode = -1;
    // Set once nothing more is awaited: the child finished or failed to start, or the run was
    // refused. The stop handler terminates only processes not yet done.
    bool done = false;
    // Stays "-" (like firmware) until the child's JSON info line reports the model.
    QString model = QStringLiteral("-");
    QString firmware = QStringLiteral("-");
    QStringList outLines; // after the info line: the differences of verify
    QStringList errLines;
};

// The device a child klxctl gets: a COM number or USB resolved through this user's port
// table, since the child keeps a settings store of its own.
QString resolvedDevice(const QString &device, PortTable &table)
{
    // A device that namedPort gives 0 for, a number outside the table, or a number the table maps
    // to no path is passed on unchanged.
    const int n = namedPort(device);
    if (n == 0 || !PortTable::validNumber(n))
        return device;
    const QString path = table.device(n);
    return path.isEmpty() ? device : path;
}

// The child runs "info" before the command, so its first JSON line carries model and firmware.
// --program or --parameters is passed only when exactly one of the two is set; with both or
// neither the child gets neither. Any command other than Upload becomes verify.
QStringList childArguments(const CliOptions &o, const FleetRun &run, const QString &speed,
                           const QString &file)
{
    QStringList args{QStringLiteral("--quiet"), QStringLiteral("--json"),
                     QStringLiteral("--device"), run.entry.device};
    if (!speed.isEmpty())
        args << QStringLiteral("--speed") << speed;
    if (o.programs != o.parameters)
        args << (o.programs ? QStringLiteral("--program") : QStringLiteral("--parameters"));
    if (!o.axis.isEmpty())
        args << QStringLiteral("--axis") << o.axis;
    if (o.force)
        args << QStringLiteral("--force");
    const bool upload = o.commands.first().kind == CommandKind::Upload;
    args << QStringLiteral("info") << (upload ? QStringLiteral("upload") : QStringLiteral("verify"))
         << file;
    return args;
}

// Reads all the finished child wrote. While outLines is still empty, the first line whose object
// holds "model" fills model and firmware. Any other line, including one that is not JSON (it
// parses to an empty object), goes to outLines. Error lines lose a leading "klxctl: ", since the
// table prefixes the controller's name instead.
void collect(FleetRun &run)
{
    const QStringList out = QString::fromLocal8Bit(run.process->readAllStandardOutput())
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : out) {
        const QJsonObject info = QJsonDocument::fromJson(line.toUtf8()).object();
        if (run.outLines.isEmpty() && info.contains(QLatin1String("model"))) {
            run.model = info.value(QLatin1String("model")).toString();
            run.firmware = info.value(QLatin1String("firmware")).toString();
            continue;
        }
        run.outLines << line;
    }
    static const QRegularExpression prefix(QStringLiteral("^klxctl: "));
    for (QString line : QString::fromLocal8Bit(run.process->readAllStandardError())
                            .split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        run.errLines << line.remove(prefix);
}

// The files of the backup are its own: a symbolic link in their place (even one that leads
// nowhere yet) would have the upload write wherever it points.
QString linkProblem(const QString &file)
{
    return QFileInfo(file).isSymLink()
               ? QStringLiteral("%1 is a symbolic link; the backup reads and writes only files "
                                "of its own in the folder")
                     .arg(file)
               : QString();
}

// The child ends with this process: when it dies (even by SIGKILL), the child gets SIGTERM
// and ends as an interrupted klxctl does, so no orphan goes on writing. Runs in the child
// between fork and exec.
void endWithParent(QProcess &process)
{
    // Read in the parent before the fork, so the child can compare its own parent id against it
    // after setting the death signal.
    const pid_t parent = ::getpid();
    process.setChildProcessModifier([parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent) // the parent died before the line above took effect
            ::_exit(ExitInterrupted);
    });
}

QString resultText(const FleetRun &run, bool upload)
{
    // No process and exit -1 means the run was never started because a stop came first. A run
    // refused by linkProblem has ExitFileError and shows "file error". A run that failed to start
    // has a process and -1, so it reaches the default, "failed (exit -1)".
    if (!run.process && run.exitCode == -1)
        return QStringLiteral("not started");
    switch (run.exitCode) {
    case ExitOk:
        return upload ? QStringLiteral("uploaded") : QStringLiteral("no differences");
    case ExitDifferences:
        // The child's last output line, which stands in for the generic word when the child
        // printed anything.
        return run.outLines.isEmpty() ? QStringLiteral("differences") : run.outLines.last();
    case ExitNoController:
        return QStringLiteral("no controller");
    case ExitPortError:
        return QStringLiteral("cannot open");
    case ExitNoAnswer:
        return QStringLiteral("no answer");
    case ExitFileError:
        return QStringLiteral("file error");
    case ExitMalformedReply:
        return QStringLiteral("malformed reply");
    case ExitUnkeptWords:
        return QStringLiteral("words not kept");
    case ExitInterrupted:
        return QStringLiteral("interrupted");
    default:
        return QStringLiteral("failed (exit %1)").arg(run.exitCode);
    }
}

QString seconds(qint64 ms)
{
    // One decimal of seconds: 1234 ms gives "1.2 s".
    return QStringLiteral("%1 s").arg(double(ms) / 1000.0, 0, 'f', 1);
}

void printTable(Terminal &t, const QList<FleetRun *> &runs, bool upload)
{
    const QStringList head{QStringLiteral("NAME"), QStringLiteral("MODEL"),
                           QStringLiteral("FIRMWARE"), QStringLiteral("RESULT"),
                           QStringLiteral("TIME")};
    QList<QStringList> rows{head};
    for (const FleetRun *r : runs)
        rows.append(
            {r->entry.name, r->model, r->firmware, resultText(*r, upload), seconds(r->elapsedMs)});
    // Each column is as wide as its widest cell, header included. Every cell but the last is
    // padded to that width plus 2, so a NAME column whose longest entry has 6 characters takes 8.
    QList<qsizetype> width(head.size(), 0);
    for (const QStringList &row : rows) {
        for (qsizetype i = 0; i < row.size(); ++i)
            width[i] = std::max(width[i], row[i].size());
    }
    for (const QStringList &row : rows) {
        QString line;
        for (qsizetype i = 0; i < row.size(); ++i)
            line += i + 1 < row.size() ? row[i].leftJustified(width[i] + 2) : row[i];
        t.out(line);
    }
    // What each controller that failed or differs said, under its name.
    for (const FleetRun *r : runs) {
        // Every run that did not end with ExitOk, including one never started, lists its output
        // lines and then its error lines, each prefixed with its name.
        if (r->exitCode == ExitOk)
            continue;
        for (const QString &line : r->outLines + r->errLines)
            t.out(QStringLiteral("%1: %2").arg(r->entry.name, line));
    }
}

void printJson(Terminal &t, const QList<FleetRun *> &runs, bool upload)
{
    for (const FleetRun *r : runs) {
        // One compact object per line per controller. "exit" is -1 for a run that never had a
        // normal exit.
        QJsonObject o{{QStringLiteral("name"), r->entry.name},
                      {QStringLiteral("device"), r->entry.device},
                      {QStringLiteral("model"), r->model},
                      {QStringLiteral("firmware"), r->firmware},
                      {QStringLiteral("result"), resultText(*r, upload)},
                      {QStringLiteral("exit"), r->exitCode},
                      {QStringLiteral("seconds"), double(r->elapsedMs) / 1000.0}};
        t.out(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
    }
}

// Runs every controller's klxctl, at most `jobs` at once, on the event loop. False when a
// stop signal ended the run.
bool runAll(QList<FleetRun *> &runs, const CliOptions &o, const QString &speed, const QString &dir,
            QTemporaryDir &stores)
{
    // `next` indexes the next run to start. `running` counts children started that have neither
    // finished nor failed to start.
    qsizetype next = 0;
    int running = 0;
    QEventLoop loop;
    // Ctrl-C or SIGTERM: the controllers being served are cancelled as one run of klxctl would
    // be (a terminal's Ctrl-C reaches them too), the others are not started.
    StopSignals stop;
    // Setting `next` to the end stops further starts. The loop quits at once only when nothing is
    // running; otherwise each finished handler lowers `running`, and startNext quits once it
    // reaches 0.
    QObject::connect(&stop, &StopSignals::stopRequested, &loop, [&] {
        next = runs.size();
        for (FleetRun *r : runs) {
            if (r->process && !r->done)
                r->process->terminate();
        }
        if (running == 0)
            loop.quit();
    });
    // The lambda takes itself as a parameter so the signal handlers below can call it again. Each
    // finish or failed start frees a slot and starts the next run.
    const auto startNext = [&](const auto &self) -> void {
        while (running < o.jobs && next < runs.size()) {
            FleetRun &run = *runs[next++];
            const QString file = QDir(dir).filePath(run.entry.name + QStringLiteral(".qtd"));
            // A refused run is marked done without taking a slot, and the loop goes on to the
            // next.
            if (const QString problem = linkProblem(file); !problem.isEmpty()) {
                run.errLines << problem;
                run.exitCode = ExitFileError;
                run.done = true;
                continue;
            }
            run.process = std::make_unique<QProcess>();
            endWithParent(*run.process);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // A store of its own: the children do not write the user's saved port and speed.
            const QString store = stores.filePath(run.entry.name);
            // One folder per controller name under the temporary folder. parseFleetList rejects
            // names equal apart from case, so no two children share a store.
            QDir().mkpath(store);
            env.insert(QStringLiteral("XDG_CONFIG_HOME"), store);
            run.process->setProcessEnvironment(env);
            run.process->setProgram(QCoreApplication::applicationFilePath());
            run.process->setArguments(childArguments(o, run, speed, file));
            // Standard input is the null device, so a child never waits on the terminal.
            run.process->setStandardInputFile(QProcess::nullDevice());
            QObject::connect(run.process.get(), &QProcess::finished, &loop,
                             [&, r = &run](int code, QProcess::ExitStatus status) {
                                 r->elapsedMs = r->clock.elapsed();
                                 // A crash leaves -1, which resultText shows as failed and
                                 // runFleet counts as ExitNoAnswer.
                                 r->exitCode = status == QProcess::NormalExit ? code : -1;
                                 collect(*r);
                                 r->done = true;
                                 --running;
                                 self(self);
                             });
            QObject::connect(run.process.get(), &QProcess::errorOccurred, &loop,
                             [&, r = &run](QProcess::ProcessError e) {
                                 // Only a failed start is counted here, because no finished signal
                                 // follows it; its exitCode stays -1.
                                 if (e != QProcess::FailedToStart)
                                     return;
                                 r->errLines << r->process->errorString();
                                 r->done = true;
                                 --running;
                                 self(self);
                             });
            ++running;
            // The clock starts before start(), so the time includes the child's startup.
            run.clock.start();
            run.process->start();
        }
        if (running == 0 && next >= runs.size())
            loop.quit();
    };
    startNext(startNext);
    // Entered only with children running. If every run was refused before starting, there is
    // nothing to wait for.
    if (running > 0)
        loop.exec();
    // False whenever a stop signal arrived, even if every child had already finished.
    return !stop.received();
}

} // namespace

ExitCode runFleet(const CliOptions &options)
{
    Terminal terminal(options.quiet);
    QString error;
    const std::optional<QList<FleetEntry>> entries = readFleetList(options.devices, error);
    if (!entries) {
        terminal.message(error);
        return ExitFileError;
    }
    const QString dir = options.commands.first().argument;
    if (!QFileInfo(dir).isDir()) {
        terminal.message(QStringLiteral("%1 is not a folder").arg(dir));
        return ExitFileError;
    }
    QTemporaryDir stores;
    if (!stores.isValid()) {
        terminal.message(
            QStringLiteral("cannot make a temporary folder: %1").arg(stores.errorString()));
        return ExitFileError;
    }
    Settings settings;
    PortTable table(settings);
    // The speed from the options, or else the user's saved BPS setting. It is passed to every
    // child, since each child's store starts as an empty folder.
    const QString speed = options.speed.isEmpty()
                              ? settings.get(Settings::kSection1, QStringLiteral("BPS"))
                              : options.speed;
    // `owned` keeps each FleetRun at a fixed address, because `runs` and the signal handlers hold
    // raw pointers to them.
    std::vector<std::unique_ptr<FleetRun>> owned;
    QList<FleetRun *> runs;
    for (const FleetEntry &e : *entries) {
        owned.push_back(std::make_unique<FleetRun>());
        owned.back()->entry = {e.name, resolvedDevice(e.device, table)};
        runs.append(owned.back().get());
    }
    const bool complete = runAll(runs, options, speed, dir, stores);
    const bool upload = options.commands.first().kind == CommandKind::Upload;
    if (options.json)
        printJson(terminal, runs, upload);
    else
        printTable(terminal, runs, upload);
    qsizetype ok = 0;
    ExitCode result = ExitOk;
    // The first run in list order that is not ExitOk decides the exit code. A run never started
    // gives ExitInterrupted, a positive exit code passes through, and -1 after a start gives
    // ExitNoAnswer. For example, runs ending 0, 5 and 1 give 5.
    for (const FleetRun *r : runs) {
        if (r->exitCode == ExitOk)
            ++ok;
        else if (result == ExitOk)
            result = r->exitCode == -1 && !r->process ? ExitInterrupted
                     : r->exitCode > 0                ? ExitCode(r->exitCode)
                                                      : ExitNoAnswer;
    }
    // A stop signal overrides whatever the runs returned.
    if (!complete)
        result = ExitInterrupted;
    // For example "2 of 3 controllers match the files in DIR", with `ok` counting the ExitOk runs.
    terminal.note(QStringLiteral("%1 of %2 controllers %3")
                      .arg(ok)
                      .arg(runs.size())
                      .arg(upload ? QStringLiteral("uploaded into ") + dir
                                  : QStringLiteral("match the files in ") + dir));
    return result;
}

} // namespace klxctl
