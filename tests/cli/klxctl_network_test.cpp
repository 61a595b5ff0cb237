// klxctl on a controller behind a serial device server: ser2net bridging klx-sim's
// pseudo-terminal, through RFC 2217 and raw TCP, with and without a long round trip.
#include "cli_process.h"
#include "klx_sim.h"
#include "sample_data.h"
#include "support/delay_proxy.h"
#include "support/ser2net.h"

#include <gtest/gtest.h>

#include <atomic>

#include <QJsonDocument>
#include <QJsonObject>

namespace {

class KlxctlNetwork : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (Ser2net::program().isEmpty())
            GTEST_SKIP() << "ser2net is not installed (scripts/install-deps installs it)";
    }

    // klx-sim at `simSpeed`, ser2net starting its line at `serverSetting`.
    void start(const QString &simSpeed, const QString &serverSetting)
    {
        ASSERT_TRUE(sim.start({QStringLiteral("--speed"), simSpeed, QStringLiteral("--trace")}));
        ASSERT_TRUE(server.start(sim.device, serverSetting)) << server.log.toStdString();
    }

    CliResult on(const QString &device, const QStringList &args) const
    {
        return ctl.run(QStringList{QStringLiteral("--device"), device} + args);
    }

    KlxSim sim;
    Ser2net server;
    Klxctl ctl;
};

TEST_F(KlxctlNetwork, SpeedHuntThroughRfc2217SetsTheServersLineToTheControllersSpeed)
{
    start(QStringLiteral("38400"), QStringLiteral("9600n81"));
    const CliResult r = on(server.rfc2217(), {QStringLiteral("--speed"), QStringLiteral("9600"),
                                              QStringLiteral("--json"), QStringLiteral("info")});
    ASSERT_EQ(r.exitCode, 0) << ::testing::PrintToString(r);
    const QJsonObject info = QJsonDocument::fromJson(r.outLines().value(0).toUtf8()).object();
    EXPECT_EQ(info.value(QLatin1String("speed")).toInt(), 38400);
    EXPECT_EQ(info.value(QLatin1String("model")).toString(), QStringLiteral("QT850KW"));
    EXPECT_TRUE(info.contains(QLatin1String("roundTripMs")));
    // The simulator's line changed with every speed the hunt asked the server for: it heard
    // "VER" first at 9600, then at its own 38400, where it answered.
    const QString answeredAt = QStringLiteral("> VER\\r (38400)");
    waitFor([&] { return sim.trace().contains(answeredAt); }, KlxSim::kReplyMs);
    const QString trace = sim.trace();
    EXPECT_TRUE(trace.contains(QStringLiteral("> VER\\r (9600)"))) << trace.toStdString();
    EXPECT_TRUE(trace.contains(QStringLiteral("> VER\\r (19200)"))) << trace.toStdString();
    EXPECT_TRUE(trace.contains(answeredAt)) << trace.toStdString();
    EXPECT_FALSE(trace.contains(QStringLiteral("(57600)"))) << trace.toStdString();
}

TEST_F(KlxctlNetwork, UploadDownloadVerifyRoundTripThroughEitherKindOfServerPort)
{
    start(QStringLiteral("38400"), QStringLiteral("38400n81"));
    const QString sample = ctl.file(QStringLiteral("sample.qtd"));
    const QString back = ctl.file(QStringLiteral("back.qtd"));
    ASSERT_TRUE(writeFile(sample, dataFileBytes(sampleLines())));
    for (const QString &device : {server.rfc2217(), server.raw()}) {
        SCOPED_TRACE(device.toStdString());
        const CliResult r =
            on(device, {QStringLiteral("download"), sample, QStringLiteral("upload"), back,
                        QStringLiteral("verify"), sample});
        ASSERT_EQ(r.exitCode, 0) << ::testing::PrintToString(r);
        EXPECT_EQ(r.outLines(), QStringList{QStringLiteral("no differences")});
        EXPECT_EQ(bodyLines(readFile(back)), bodyLines(dataFileBytes(sampleLines())));
        ASSERT_TRUE(QFile::remove(back));
    }
}

TEST_F(KlxctlNetwork, ServerStoppedWhileOnLineIsARemovedDeviceToldOnce)
{
    start(QStringLiteral("9600"), QStringLiteral("9600n81"));
    QProcess p;
    ctl.prepare(p, {QStringLiteral("--device"), server.rfc2217(), QStringLiteral("watch")});
    QElapsedTimer clock;
    clock.start();
    p.start();
    p.closeWriteChannel();
    QByteArray out;
    ASSERT_TRUE(waitFor(
        [&] {
            out += p.readAllStandardOutput();
            return out.count('\n') >= 2 || p.state() == QProcess::NotRunning;
        },
        Klxctl::kRunMs));
    ASSERT_EQ(p.state(), QProcess::Running) << p.readAllStandardError().toStdString();
    server.stop();
    const CliResult r = Klxctl::finish(p, clock);
    EXPECT_FALSE(r.crashed);
    EXPECT_EQ(r.exitCode, 5) << ::testing::PrintToString(r);
    EXPECT_EQ(r.err.count(QStringLiteral("Device was removed.")), 1) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(QStringLiteral("408"))) << r.err.toStdString();
}

TEST_F(KlxctlNetwork, RefusedServerEndsAtOnceWithTheCause)
{
    const quint16 closed = Ser2net::freePort();
    const QString device = QStringLiteral("rfc2217://127.0.0.1:%1").arg(closed);
    const CliResult r = on(device, {QStringLiteral("info")});
    EXPECT_EQ(r.exitCode, 4) << ::testing::PrintToString(r); // the device cannot be opened
    EXPECT_TRUE(r.err.contains(device)) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("refused"), Qt::CaseInsensitive))
        << r.err.toStdString();
}

// 50 ms each way on top of the line: the measured round trip widens the reply waits, so the
// polling keeps every answer and the link is never taken for lost. Runs for about a minute.
TEST_F(KlxctlNetwork, LongRoundTripKeepsPollingWithoutFalseLinkLoss)
{
    start(QStringLiteral("38400"), QStringLiteral("38400n81"));
    DelayProxy proxy(server.rfc2217Port, 50);
    ASSERT_NE(proxy.port(), 0);
    const QString device = QStringLiteral("rfc2217://localhost:%1").arg(proxy.port());
    const CliResult info = on(device, {QStringLiteral("--json"), QStringLiteral("info")});
    ASSERT_EQ(info.exitCode, 0) << ::testing::PrintToString(info);
    const QJsonObject o = QJsonDocument::fromJson(info.outLines().value(0).toUtf8()).object();
    const int roundTrip = o.value(QLatin1String("roundTripMs")).toInt();
    EXPECT_GE(roundTrip, 100); // two delays of 50 ms
    EXPECT_GE(o.value(QLatin1String("extraReplyWaitMs")).toInt(), roundTrip);

    QProcess p;
    ctl.prepare(
        p, {QStringLiteral("--device"), device, QStringLiteral("--json"), QStringLiteral("watch")});
    QElapsedTimer clock;
    clock.start();
    p.start();
    p.closeWriteChannel();
    constexpr qint64 kWatchMs = 60000;
    waitFor([&] { return clock.elapsed() >= kWatchMs || p.state() == QProcess::NotRunning; },
            kWatchMs + 10000);
    ASSERT_EQ(p.state(), QProcess::Running) << p.readAllStandardError().toStdString();
    p.terminate(); // watch ends cleanly on SIGTERM, as interrupted
    const CliResult r = Klxctl::finish(p, clock);
    EXPECT_EQ(r.exitCode, 130) << ::testing::PrintToString(r);
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString(); // no "408", no lost link
    const QStringList lines = r.outLines();
    ASSERT_GE(lines.size(), 10);
    int unanswered = 0;
    for (const QString &line : lines) {
        const QJsonObject cycle = QJsonDocument::fromJson(line.toUtf8()).object();
        for (const char *axis : {"X", "Y"}) {
            const QJsonObject a = cycle.value(QLatin1String(axis)).toObject();
            for (const char *field : {"position", "speed", "run", "error"})
                unanswered += a.value(QLatin1String(field)).isNull() ? 1 : 0;
        }
    }
    // Every answer of every cycle came within the widened waits.
    EXPECT_EQ(unanswered, 0) << lines.join(QLatin1Char('\n')).toStdString();
}

// One try of the connection whose open fails (the server's confirmation of the line speed
// lost on its way) and a next try that answers: the run is a success and does not end with
// the first try's error.
TEST_F(KlxctlNetwork, OpenFailedOnOneTryIsNoErrorOfASuccessfulRun)
{
    start(QStringLiteral("38400"), QStringLiteral("38400n81"));
    const QByteArray speedReply("\xFF\xFA\x2C\x65", 4); // IAC SB COM-PORT SET-BAUDRATE reply
    std::atomic<int> replies = 0;                       // counted on the proxy's thread
    // The first confirmation is for klxctl's check that the device opens, the second for the
    // first try of the connection: that one is dropped.
    DelayProxy proxy(server.rfc2217Port, 0, [&replies, speedReply](const QByteArray &in) {
        QByteArray out = in;
        for (qsizetype at = out.indexOf(speedReply); at >= 0;
             at = out.indexOf(speedReply, at + 1)) {
            const qsizetype end = out.indexOf(QByteArray("\xFF\xF0", 2), at);
            if (++replies == 2 && end > at)
                out.remove(at, end + 2 - at);
        }
        return out;
    });
    ASSERT_NE(proxy.port(), 0);
    const QString device = QStringLiteral("rfc2217://localhost:%1").arg(proxy.port());
    const CliResult r = on(device, {QStringLiteral("--speed"), QStringLiteral("38400"),
                                    QStringLiteral("--json"), QStringLiteral("info")});
    ASSERT_EQ(r.exitCode, 0) << ::testing::PrintToString(r);
    EXPECT_GE(replies, 3);
    const QStringList err = r.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(err.isEmpty()) << "the failed try is told";
    // The try fails waiting for the confirmation (or, now and then, ser2net hangs up first).
    EXPECT_TRUE(err.join('\n').contains(QStringLiteral("a try failed before the controller "
                                                       "answered: error 8015")))
        << r.err.toStdString();
    EXPECT_FALSE(err.last().startsWith(QStringLiteral("klxctl: error 8015")))
        << r.err.toStdString();
}

} // namespace
