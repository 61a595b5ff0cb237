// The controller's own text (the firmware text of its "VER" reply) on the terminal and in
// files: a controller that sends escape sequences drives neither the terminal nor a viewer.
#include "cli_process.h"
#include "pty_controller.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

// A title, a cleared screen with concealed text, and an 8-bit CSI (the firmware field has
// room for 9 characters).
struct FirmwareText
{
    const char *name;
    QByteArray sent;
    QString shown;
};

const QList<FirmwareText> kTexts{
    {"Title", QByteArray("\x1b]0;pw\x07"), QStringLiteral("\\x1B]0;pw\\x07")},
    {"ClearAndConceal", QByteArray("\x1b[2J\x1b[8m"), QStringLiteral("\\x1B[2J\\x1B[8m")},
    {"EightBitCsi",
     QByteArray("\x9b"
                "2J"),
     QStringLiteral("\\x9B2J")},
};

bool hasControl(const QString &text)
{
    for (const QChar c : text) {
        if (c != QLatin1Char('\n') &&
            (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F)))
            return true;
    }
    return false;
}

TEST(KlxctlControllerText, FirmwareTextIsShownEscapedByInfoAndInTheDataFile)
{
    Klxctl ctl;
    for (const FirmwareText &t : kTexts) {
        SCOPED_TRACE(t.name);
        PtyController pty;
        ASSERT_TRUE(pty.ok());
        pty.controller.setFirmwareText(t.sent);
        const QString file = ctl.file(QStringLiteral("%1.qtd").arg(QLatin1String(t.name)));
        const CliResult r = pty.run(ctl, {QStringLiteral("info"), QStringLiteral("upload"), file});
        ASSERT_EQ(r.exitCode, 0) << ::testing::PrintToString(r);
        EXPECT_FALSE(hasControl(r.out)) << r.out.toStdString();
        EXPECT_TRUE(
            r.out.contains(QStringLiteral("firmware: QT850KW ") + t.shown + QLatin1Char(' ')))
            << r.out.toStdString();
        const QString header =
            QString::fromLatin1(readFile(file)).section(QStringLiteral("\r\n"), 0, 0);
        EXPECT_TRUE(header.startsWith(QStringLiteral("# QT850KW-QT850KW ") + t.shown))
            << header.toStdString();
        EXPECT_FALSE(hasControl(header)) << header.toStdString();
    }
}

// The line backup's table shows each controller's firmware text as info does.
TEST(KlxctlControllerText, LineBackupTableShowsTheFirmwareTextEscaped)
{
    Klxctl ctl;
    PtyController pty;
    ASSERT_TRUE(pty.ok());
    pty.controller.setFirmwareText(kTexts[1].sent);
    const QString list = ctl.file(QStringLiteral("line.txt"));
    ASSERT_TRUE(writeFile(list, QStringLiteral("press %1\n").arg(pty.device).toUtf8()));
    const QString dir = ctl.file(QStringLiteral("backup"));
    ASSERT_TRUE(QDir().mkpath(dir));
    QProcess p;
    ctl.prepare(p, {QStringLiteral("--devices"), list, QStringLiteral("upload"), dir});
    QElapsedTimer clock;
    clock.start();
    p.start();
    // The controller is served by this process's event loop meanwhile.
    waitFor([&] { return p.state() == QProcess::NotRunning; }, Klxctl::kRunMs);
    const CliResult r = Klxctl::finish(p, clock);
    ASSERT_EQ(r.exitCode, 0) << ::testing::PrintToString(r);
    EXPECT_FALSE(hasControl(r.out)) << r.out.toStdString();
    EXPECT_TRUE(r.outLines().value(1).contains(QStringLiteral("QT850KW ") + kTexts[1].shown))
        << r.out.toStdString();
}

} // namespace
