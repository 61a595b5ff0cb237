#include "cli/cli_process.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

class KlxctlTrace : public ::testing::Test
{
protected:
    QStringList traceLines(const QString &path) const
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    }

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
    ASSERT_TRUE(waitFor([&] { return traceLines(path).join('\n').count("# poll cycle") >= 2; },
                        Klxctl::kRunMs));
    p.kill();
    ASSERT_TRUE(p.waitForFinished(Klxctl::kRunMs));
    QStringList lines = traceLines(path);
    ASSERT_TRUE(lines.last().isEmpty())
        << "the last line has no newline: " << lines.last().toStdString();
    lines.removeLast();
    for (const QString &l : lines)
        EXPECT_TRUE(kLine.match(l).hasMatch()) << l.toStdString();
    const QString all = lines.join('\n');
    EXPECT_TRUE(all.contains(QStringLiteral("# open, ")));
    EXPECT_TRUE(all.contains(QRegularExpression(QStringLiteral("-> +\\d+ VER"))));
    EXPECT_TRUE(all.contains(QRegularExpression(QStringLiteral("<- +\\d+ POS [0-9,]+ +# poll, "
                                                               "\\d+\\.\\d{3} ms"))));
}

TEST_F(KlxctlTrace, TraceToStandardErrorAndSendWithTimes)
{
    const CliResult r =
        ctl.run({QStringLiteral("--simulator"), QStringLiteral("--trace"), QStringLiteral("-"),
                 QStringLiteral("send"), QStringLiteral("POS")});
    ASSERT_EQ(r.exitCode, 0) << ::testing::PrintToString(r);
    EXPECT_EQ(r.outLines(), QStringList{QStringLiteral("POS 00000000,00000000")});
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
    const QList<Case> cases{
        {{"--trace", "/no/such/folder/t.txt", "send", "POS"}, 6, "cannot write the trace"},
        {{"--trace", "t.txt", "--devices", "list.txt", "upload", "dir"}, 2, "--trace follows one"},
    };
    for (const Case &c : cases) {
        const CliResult r = ctl.run(QStringList{QStringLiteral("--simulator")} + c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << ::testing::PrintToString(r);
        EXPECT_TRUE(r.err.contains(QString::fromLatin1(c.message))) << r.err.toStdString();
    }
}

} // namespace
