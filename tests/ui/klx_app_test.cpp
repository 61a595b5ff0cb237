// klx as a user starts it: options, a machine without a display, and the screenshot run,
// which starts on the simulated controller, jogs, runs a program and shows an axis error.
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct KlxRun
{
    int exitCode = -1;
    bool crashed = false;
    QString out;
    QString err;
};

KlxRun runKlx(const QStringList &args, bool display = true, int ms = 120000)
{
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(name));
    if (display)
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(qEnvironmentVariable("KLX_BINARY_DIR") + QStringLiteral("/app/klx"), args);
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

TEST(KlxApp, VersionHelpAndBadArguments)
{
    const KlxRun version = runKlx({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, QStringLiteral("klx 1.0.3\n"));
    const KlxRun help = runKlx({QStringLiteral("--help")}, false);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("--simulator [MODEL]")));
    EXPECT_TRUE(help.out.contains(QStringLiteral("--device PATH")));
    const KlxRun bad = runKlx({QStringLiteral("--simulator"), QStringLiteral("QT999")});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.err.contains(QStringLiteral("QT850KW, QT830K, QT830KW")));
    const KlxRun both = runKlx(
        {QStringLiteral("--simulator"), QStringLiteral("--device"), QStringLiteral("/dev/null")});
    EXPECT_EQ(both.exitCode, 2);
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

TEST(KlxApp, ScreenshotsRenderEveryWindowWithoutADisplay)
{
    QTemporaryDir out;
    const KlxRun r = runKlx({QStringLiteral("--screenshots"), out.path()}, false);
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
                             "frmIO-one-axis.png"})
        EXPECT_TRUE(files.contains(QLatin1String(name))) << name;
}

} // namespace
