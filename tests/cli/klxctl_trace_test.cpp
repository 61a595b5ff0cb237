/*
 * Runs the klxctl command-line tool as a child process and checks what its --trace option writes.
 * The tool runs against its built-in simulator, a separate simulator process or a pseudo-terminal
 * controller. Each test goes through the fixture's Klxctl object, which prepares or runs the
 * process and hands out paths for scratch files. Results come back as a CliResult holding the exit
 * code, standard error and a crashed flag. The trace is read back from a file, from standard error
 * or from a FIFO, and its lines are matched against the time, direction, speed and text pattern
 * kLine.
 */
#include "cli/cli_process.h"
#include "cli/klx_sim.h"
#include "cli/pty_controller.h"
#include "cli/sample_data.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class KlxctlTrace : public ::testing::Test
{
protected:
    // Reads the whole file and splits it on LF. A missing or unreadable file gives an empty list,
    // so a waitFor poll on it just keeps waiting. A file that ends in a newline yields a final
    // empty element, which the kill test relies on.
    QStringList traceLines(const QString &path) const
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    }

    // gtest builds a new fixture for each TEST_F, so every test gets its own Klxctl and its own
    // scratch files.
    Klxctl ctl;
};

// "    12.345 ->   9600 POS" and so on: time, direction, speed, text.
const QRegularExpression kLine(QStringLiteral(R"(^ *\d+\.\d{3} (->|<-|--) +\d+ .*$)"));

// The file is written a line at a time: a process killed in the middle of polling leaves
// every line it traced, each complete.
TEST_F(KlxctlTrace, TraceFileIsCompleteWhenTheProcessIsKilled)
{
    const QString path = ctl.file(QStringLiteral("wire.txt"));
    QProcess p;
    ctl.prepare(p, {QStringLiteral("--simulator"), QStringLiteral("--trace"), path,
                    QStringLiteral("watch")});
    p.start();
    // Waits until the file holds at least two poll cycle markers, so the kill lands while klxctl
    // is polling and after one cycle has been traced in full.
    ASSERT_TRUE(waitFor([&] { return traceLines(path).join('\n').count("# poll cycle") >= 2; },
                        Klxctl::kRunMs));
    // kill sends SIGKILL, so klxctl gets no chance to finish or flush a line on the way out; only
    // what it had already written is in the file.
    p.kill();
    ASSERT_TRUE(p.waitForFinished(Klxctl::kRunMs));
    QStringList lines = traceLines(path);
    // Splitting on LF leaves an empty last element only when the file ends in a newline; any other
    // last element is a half-written line.
    ASSERT_TRUE(lines.last().isEmpty())
        << "the last line has no newline: " << lines.last().toStdString();
    lines.removeLast();
    for (const QString &l : lines)
        EXPECT_TRUE(kLine.match(l).hasMatch()) << l.toStdString();
    const QString all = lines.join('\n');
    // The open marker, a version request and at least one polled position reply with its time in
    // ms must all be present.
    EXPECT_TRUE(all.contains(QStringLiteral("# open, ")));
    EXPECT_TRUE(all.contains(QRegularExpression(QStringLiteral("-> +\\d+ VER"))));
    EXPECT_TRUE(all.contains(QRegularExpression(QStringLiteral("<- +\\d+ POS [0-9,]+ +# poll, "
                                                               "\\d+\\.\\d{3} ms"))));
}

TEST_F(KlxctlTrace, TraceToStandardErrorAndSendWithTimes)
{
    // The trace target - sends the trace to standard error, so standard output holds only the
    // reply line.
    const CliResult r =
        ctl.run({QStringLiteral("--simulator"), QStringLiteral("--trace"), QStringLiteral("-"),
                 QStringLiteral("send"), QStringLiteral("POS")});
    ASSERT_EQ(r.exitCode, 0) << ::testing::PrintToString(r);
    EXPECT_EQ(r.outLines(), QStringList{QStringLiteral("POS 00000000,00000000")});
    // The raw trace line of the POS request, in the kLine form, appears on standard error next to
    // the send timings.
    EXPECT_TRUE(r.err.contains(QRegularExpression(QStringLiteral("-> +\\d+ POS\n"))));
    // The exchange of send with the time of each line since it was sent.
    EXPECT_TRUE(r.err.contains(QRegularExpression(QStringLiteral("\\d+\\.\\d{3} ms -> POS\n"))));
    EXPECT_TRUE(r.err.contains(
        QRegularExpression(QStringLiteral("\\d+\\.\\d{3} ms <- POS 00000000,00000000\n"))));
}

TEST_F(KlxctlTrace, RefusesATraceItCannotWriteOrUseWithAList)
{
    struct Case
    {
        QStringList args;
        int exitCode;
        const char *message;
    };
    // Exit 6 when the trace file cannot be opened, exit 2 when --trace is combined with a
    // --devices list.
    const QList<Case> cases{
        {{"--trace", "/no/such/folder/t.txt", "send", "POS"}, 6, "cannot write the trace"},
        {{"--trace", "t.txt", "--devices", "list.txt", "upload", "dir"}, 2, "--trace follows one"},
    };
    for (const Case &c : cases) {
        const CliResult r = ctl.run(QStringList{QStringLiteral("--simulator")} + c.args);
        // EXPECT rather than ASSERT, so a failing case does not hide the result of the other one.
        EXPECT_EQ(r.exitCode, c.exitCode) << ::testing::PrintToString(r);
        EXPECT_TRUE(r.err.contains(QString::fromLatin1(c.message))) << r.err.toStdString();
    }
}

// A FIFO that no program reads and a device that takes nothing: klxctl says so at once, with
// exit 6, before a single byte goes to the controller; it never waits for a reader.
TEST_F(KlxctlTrace, TraceTargetThatCannotTakeTheTraceIsRefusedBeforeAnythingIsSent)
{
    const QString fifo = ctl.file(QStringLiteral("fifo"));
    // The FIFO gets no reader: the test never opens it, so klxctl finds a pipe that nobody reads.
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    struct Case
    {
        QString target;
        QString message;
    };
    const QList<Case> cases{
        {fifo,
         QStringLiteral("cannot write the trace to %1: no program reads from the pipe").arg(fifo)},
        {QStringLiteral("/dev/full"), QStringLiteral("cannot write the trace to /dev/full: %1")
                                          .arg(QString::fromLocal8Bit(std::strerror(ENOSPC)))},
    };
    for (const Case &c : cases) {
        // Labels each failure with the trace target of its case.
        SCOPED_TRACE(c.target.toStdString());
        // A fresh pseudo-terminal controller per case, so receivedLines holds only what this one
        // run sent.
        PtyController pty;
        ASSERT_TRUE(pty.ok());
        const CliResult r =
            pty.run(ctl, {QStringLiteral("--trace"), c.target, QStringLiteral("info")});
        EXPECT_FALSE(r.crashed);
        EXPECT_EQ(r.exitCode, 6) << ::testing::PrintToString(r);
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        // The controller heard nothing, so the trace target was checked before the first request
        // went out.
        EXPECT_TRUE(pty.controller.receivedLines().isEmpty());
    }
}

// The program reading the trace goes away in the middle of a download (--trace /dev/stdout
// | head): klxctl says so and ends as an interrupted download does, instead of dying of
// SIGPIPE without a word.
TEST_F(KlxctlTrace, ReaderThatGoesAwayEndsTheDownloadAsAnInterruption)
{
    KlxSim sim;
    ASSERT_TRUE(sim.start(
        {QStringLiteral("--trace"), QStringLiteral("--turnaround"), QStringLiteral("20")}));
    const QString f = ctl.file(QStringLiteral("sample.qtd"));
    // The two-axis sample data file is the source of the download.
    ASSERT_TRUE(writeFile(f, dataFileBytes(sampleLines())));
    const QString fifo = ctl.file(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    // Opening the read end first gives the FIFO a reader, so klxctl can open it for writing.
    // O_NONBLOCK keeps the read loop below from stalling when the pipe is empty.
    const int reader = ::open(fifo.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    QProcess p;
    ctl.prepare(p, {QStringLiteral("--device"), sim.device, QStringLiteral("--trace"), fifo,
                    QStringLiteral("download"), f});
    QElapsedTimer clock;
    clock.start();
    p.start();
    QByteArray traced;
    const bool writing = waitFor(
        [&] {
            char buffer[4096];
            ssize_t n = 0;
            // Drains what is buffered; on an empty pipe, read returns -1 with EAGAIN, which ends
            // the loop until the next poll.
            while ((n = ::read(reader, buffer, sizeof buffer)) > 0)
                traced.append(buffer, n);
            // Stops once " IXS " appears in the trace, or once klxctl has already ended.
            return traced.contains(" IXS ") || p.state() == QProcess::NotRunning;
        },
        Klxctl::kRunMs);
    ::close(reader);
    // Fails if klxctl ended before tracing IXS, because then the reader went away too late to test
    // the interruption.
    ASSERT_TRUE(writing && traced.contains(" IXS ")) << traced.toStdString();
    const CliResult r = Klxctl::finish(p, clock);
    EXPECT_FALSE(r.crashed) << ::testing::PrintToString(r);
    // An interrupted download exits with 130. The message has to name the FIFO together with
    // strerror(EPIPE).
    EXPECT_EQ(r.exitCode, 130) << ::testing::PrintToString(r);
    EXPECT_TRUE(r.err.contains(QStringLiteral("cannot write the trace to %1: %2")
                                   .arg(fifo, QString::fromLocal8Bit(std::strerror(EPIPE)))))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("download interrupted; the controller now holds a "
                                              "mix of old and new data: repeat the download")))
        << r.err.toStdString();
}

} // namespace
