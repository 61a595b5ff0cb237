// klxctl and the signals that end it from outside: a line backup whose parent is killed
// outright. (A transfer ended by SIGHUP, SIGINT or SIGTERM: klxctl_device_test.)
#include "cli_process.h"
#include "klx_sim.h"
#include "sample_data.h"

#include <gtest/gtest.h>

#include <QDirIterator>

#include <csignal>
#include <sys/types.h>

namespace {

// The processes whose parent is `parent`, from /proc.
QList<pid_t> childrenOf(qint64 parent)
{
    QList<pid_t> children;
    QDirIterator it(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString pid = it.next().section(QLatin1Char('/'), -1);
        bool number = false;
        pid.toInt(&number);
        if (!number)
            continue;
        // "pid (name) state ppid ...": the name may hold spaces and parentheses.
        const QByteArray stat = readFile(QStringLiteral("/proc/%1/stat").arg(pid));
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[1].toLongLong() == parent)
            children << pid_t(pid.toInt());
    }
    return children;
}

// Gone, or a zombie that nobody reaps: it runs no more.
bool ended(pid_t pid)
{
    const QByteArray stat = readFile(QStringLiteral("/proc/%1/stat").arg(pid));
    return stat.isEmpty() || stat.mid(stat.lastIndexOf(')') + 2).startsWith('Z');
}

// The line backup killed outright (SIGKILL, no handler runs): its klxctl children end with
// it instead of going on as orphans and writing files.
TEST(KlxctlFleetParent, ChildrenEndWhenTheParentIsKilled)
{
    KlxSim sim;
    Klxctl ctl;
    // Slow replies: the upload lasts long after the parent is gone.
    ASSERT_TRUE(sim.start(
        {QStringLiteral("--trace"), QStringLiteral("--turnaround"), QStringLiteral("30")}));
    const QString list = ctl.file(QStringLiteral("line.txt"));
    ASSERT_TRUE(writeFile(list, QStringLiteral("press %1\n").arg(sim.device).toUtf8()));
    const QString dir = ctl.file(QStringLiteral("backup"));
    ASSERT_TRUE(QDir().mkpath(dir));
    QProcess p;
    ctl.prepare(p, {QStringLiteral("--devices"), list, QStringLiteral("upload"), dir});
    p.start();
    ASSERT_TRUE(
        waitFor([&] { return sim.trace().contains(QStringLiteral("IXR")); }, Klxctl::kRunMs));
    const QList<pid_t> children = childrenOf(p.processId());
    ASSERT_EQ(children.size(), 1);
    p.kill();
    ASSERT_TRUE(p.waitForFinished(Klxctl::kRunMs));
    EXPECT_TRUE(waitFor([&] { return ended(children[0]); }, Klxctl::kRunMs));
    // Ended by its parent's death, not by finishing: the upload wrote nothing.
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/press.qtd")));
    if (!ended(children[0]))
        ::kill(children[0], SIGKILL);
}

} // namespace
