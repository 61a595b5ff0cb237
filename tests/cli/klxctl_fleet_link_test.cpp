// The line backup's folder holds files of the backup's own: a symbolic link in the place of
// one of them is refused, never followed out of the folder.
#include "cli_process.h"
#include "klx_sim.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

namespace {

TEST(KlxctlFleetLink, SymbolicLinkInTheBackupFolderIsRefusedAndNotFollowed)
{
    KlxSim sim;
    ASSERT_TRUE(sim.start());
    Klxctl ctl;
    const QString list = ctl.file(QStringLiteral("line.txt"));
    ASSERT_TRUE(writeFile(
        list, QStringLiteral("outside %1\ndangling %1\nplain %1\n").arg(sim.device).toUtf8()));
    const QString dir = ctl.file(QStringLiteral("backup"));
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString victim = ctl.file(QStringLiteral("victim.txt"));
    ASSERT_TRUE(writeFile(victim, "kept\n"));
    const QString nowhere = ctl.file(QStringLiteral("created-outside.qtd"));
    ASSERT_TRUE(QFile::link(victim, dir + QStringLiteral("/outside.qtd")));
    ASSERT_TRUE(QFile::link(nowhere, dir + QStringLiteral("/dangling.qtd")));

    for (const char *command : {"upload", "verify"}) {
        SCOPED_TRACE(command);
        const CliResult r =
            ctl.run({QStringLiteral("--devices"), list, QString::fromLatin1(command), dir,
                     QStringLiteral("--jobs"), QStringLiteral("1")});
        EXPECT_EQ(r.exitCode, 6) << ::testing::PrintToString(r);
        for (const char *name : {"outside", "dangling"}) {
            const QString link =
                dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".qtd");
            EXPECT_TRUE(r.out.contains(
                QStringLiteral("%1: %2 is a symbolic link").arg(QLatin1String(name), link)))
                << r.out.toStdString();
            EXPECT_TRUE(QFileInfo(link).isSymLink());
        }
        EXPECT_EQ(readFile(victim), QByteArray("kept\n"));
        EXPECT_FALSE(QFileInfo::exists(nowhere));
    }
    // The controller without a link in its place is served.
    EXPECT_TRUE(QFileInfo(dir + QStringLiteral("/plain.qtd")).isFile());
}

} // namespace
