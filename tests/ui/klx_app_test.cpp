// klx as a user starts it: options, a machine without a display, and the screenshot run,
// which starts on the simulated controller, jogs, runs a program and shows an axis error.
#include "support/qt_print.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

namespace {

struct KlxRun
{
    int exitCode = -1;
    bool crashed = false;
    QString out;
    QString err;
};

// Starts the built klx with a settings store and runtime folder in `home`; with `display`
// false the environment names no display at all.
void startKlx(QProcess &p, const QTemporaryDir &home, const QStringList &args, bool display)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(name));
    if (display)
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(qEnvironmentVariable("KLX_BINARY_DIR") + QStringLiteral("/app/klx"), args);
}

// Waits until a "Section1" value of klx on the simulated controller is `value`; false when
// klx ends first or it takes too long.
bool simulatorSettingBecomes(const QProcess &klx, const QTemporaryDir &home, const char *key,
                             const QString &value)
{
    const QString ini = home.filePath(QStringLiteral("config/klx/VELD-QT850K-simulator.ini"));
    const auto isSet = [&] {
        return QSettings(ini, QSettings::IniFormat)
                   .value(QStringLiteral("Section1/") + QLatin1String(key))
                   .toString() == value;
    };
    waitFor([&] { return isSet() || klx.state() == QProcess::NotRunning; }, 120000);
    return isSet();
}

KlxRun runKlx(const QStringList &args, bool display = true, int ms = 120000)
{
    QTemporaryDir home;
    QProcess p;
    startKlx(p, home, args, display);
    KlxRun r;
    if (!p.waitForFinished(ms)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.crashed = p.exitStatus() == QProcess::CrashExit;
    r.exitCode = p.exitCode();
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

TEST(KlxApp, VersionAndHelpFromTheParser)
{
    for (const char *option : {"--version", "-V"}) {
        const KlxRun version = runKlx({QLatin1String(option)});
        EXPECT_EQ(version.exitCode, 0) << option;
        EXPECT_EQ(version.out, QStringLiteral("klx 1.0.3\n")) << option;
    }
    const KlxRun help = runKlx({QStringLiteral("--help")}, false);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("Usage: klx [options] [FILE]\n")));
    for (const char *line :
         {"-d, --device <PATH>", "--simulator <MODEL>", "--screenshots <DIR>", "--trace <FILE>",
          "-h, --help", "-V, --version", "FILE", "-style NAME"})
        EXPECT_TRUE(help.out.contains(QLatin1String(line))) << line;
}

TEST(KlxApp, CommandLines)
{
    struct Case
    {
        QStringList args;
        int exitCode;
        const char *error; // part of the message on standard error
    };
    const Case cases[] = {
        // Qt's own options pass to QApplication, with one dash or two.
        {{"-style", "fusion", "-reverse", "--platform", "offscreen", "--version"}, 0, ""},
        {{"--style=fusion", "-V"}, 0, ""},
        {{"--simulator", "QT999"}, 2, "QT850KW, QT830K, QT830KW"},
        {{"--simulator", "--device", "/dev/null"}, 2, "exclude each other"},
        {{"--device"}, 2, "--device needs a value"},
        {{"--trace"}, 2, "--trace needs a value"},
        {{"--bogus"}, 2, "unknown option --bogus"},
        {{"-x"}, 2, "unknown option -x"},
        {{"a.qtd", "b.qtd"}, 2, "one data file at a time"},
    };
    for (const Case &c : cases) {
        const KlxRun r = runKlx(c.args);
        const std::string what = c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(r.exitCode, c.exitCode) << what << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String(c.error))) << what;
        if (c.exitCode == 2) {
            EXPECT_TRUE(r.err.contains(QStringLiteral("Try 'klx --help'."))) << what;
        }
    }
}

// klx FILE reads the file once started, as File > Open does with that file chosen: its folder
// becomes the data folder in the settings.
TEST(KlxApp, OpensTheDataFileNamedOnTheCommandLine)
{
    QTemporaryDir home;
    QTemporaryDir data;
    QFile file(data.filePath(QStringLiteral("job.qtd")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("# QT850KW-V1.00 Data File\r\n# X axis\r\n# MODE\r\n0/ 1\r\n");
    file.close();
    QProcess klx;
    startKlx(klx, home, {QStringLiteral("--simulator"), file.fileName()}, true);
    const bool opened = simulatorSettingBecomes(klx, home, "DefDataDir", data.path());
    klx.kill();
    klx.waitForFinished();
    EXPECT_TRUE(opened) << klx.readAllStandardError().toStdString();
}

// klx --trace FILE: the file has every line up to the moment klx is killed, each complete.
TEST(KlxApp, TraceFileIsCompleteWhenKlxIsKilled)
{
    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("wire.txt"));
    const auto lines = [&path] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    QProcess klx;
    startKlx(klx, home, {QStringLiteral("--simulator"), QStringLiteral("--trace"), path}, true);
    const bool polled = waitFor(
        [&] {
            return lines().contains(QStringLiteral("# poll cycle")) ||
                   klx.state() == QProcess::NotRunning;
        },
        120000);
    klx.kill();
    klx.waitForFinished();
    ASSERT_TRUE(polled && lines().contains(QStringLiteral("# poll cycle")))
        << klx.readAllStandardError().toStdString();
    const QString text = lines();
    EXPECT_TRUE(text.endsWith(QLatin1Char('\n')));
    const QRegularExpression line(QStringLiteral(R"(^ *\d+\.\d{3} (->|<-|--) +\d+ .*$)"));
    for (const QString &l : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        EXPECT_TRUE(line.match(l).hasMatch()) << l.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("-> ")) && text.contains(QStringLiteral("<- ")));
}

TEST(KlxApp, WithoutADisplaySaysHowToProceedInsteadOfAborting)
{
    const KlxRun r = runKlx({QStringLiteral("--simulator")}, false);
    EXPECT_FALSE(r.crashed);
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_TRUE(r.err.contains(QStringLiteral("no display")));
    EXPECT_TRUE(r.err.contains(QStringLiteral("xvfb-run -a klx --simulator")));
    EXPECT_TRUE(r.err.contains(QStringLiteral("klxctl")));
}

// Qt's -platform option names a platform that needs no display: klx starts (and writes its
// port and speed settings) instead of saying that there is no display.
TEST(KlxApp, APlatformNamedOnTheCommandLineNeedsNoDisplay)
{
    QTemporaryDir home;
    QProcess klx;
    startKlx(
        klx, home,
        {QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--simulator")},
        false);
    const bool started = simulatorSettingBecomes(klx, home, "BPS", QStringLiteral("9600"));
    klx.kill();
    klx.waitForFinished();
    EXPECT_TRUE(started) << klx.readAllStandardError().toStdString();
}

TEST(KlxApp, ScreenshotsRenderEveryWindowWithoutADisplay)
{
    QTemporaryDir out;
    // Three sets (the plain one, a dark desktop, twice the scale) on a busy machine.
    const KlxRun r = runKlx({QStringLiteral("--screenshots"), out.path()}, false, 15 * 60 * 1000);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList files = QDir(out.path()).entryList({QStringLiteral("*.png")});
    for (const char *name : {"frmMain-off-line.png",
                             "frmMain-on-line.png",
                             "frmMain-jogging.png",
                             "frmMain-program-running.png",
                             "frmMain-error.png",
                             "frmMain-link-lost.png",
                             "frmMain-one-axis.png",
                             "frmSplash.png",
                             "frmConnectMsg.png",
                             "frmSelStyle.png",
                             "frmMessage.png",
                             "frmProgBar.png",
                             "frmPrgError.png",
                             "frmAbout.png",
                             "frmPrgEdit.png",
                             "frmPrgEdit-edit-menu.png",
                             "message-no-system-info.png",
                             "frmParameter-mode.png",
                             "frmParameter-parameter.png",
                             "frmParameter-home-search.png",
                             "frmIO.png",
                             "frmJOY.png",
                             "frmEditMsg.png",
                             "frmCompare.png",
                             "frmPlot-jog.png",
                             "frmPlot-program.png",
                             "frmComm-polling.png",
                             "frmComm-filter.png",
                             "frmComm-removed.png",
                             "frmIO-one-axis.png",
                             "frmDryRun-two-axis.png",
                             "frmDryRun-one-axis.png"})
        EXPECT_TRUE(files.contains(QLatin1String(name))) << name;
    const QDir dir(out.path());
    for (const char *set : {"dark", "2x"}) {
        const QStringList shots = QDir(dir.filePath(QLatin1String(set))).entryList({"*.png"});
        EXPECT_EQ(shots.size(), files.size()) << set;
    }
    // Twice the scale: about twice the pixels of the plain set's picture each way.
    const QImage plain(dir.filePath(QStringLiteral("frmMain-on-line.png")));
    const QImage scaled(dir.filePath(QStringLiteral("2x/frmMain-on-line.png")));
    EXPECT_NEAR(scaled.width(), 2 * plain.width(), plain.width() / 10);
    EXPECT_NEAR(scaled.height(), 2 * plain.height(), plain.height() / 10);
}

} // namespace
