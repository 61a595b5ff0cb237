// The link on the real serial port over a pseudo-terminal, against klx-sim.
#include "core/settings.h"
#include "link/serial_port.h"
#include "operation/connection.h"
#include "operation/session.h"
#include "sim_process.h"
#include "support/qt_print.h"
#include "support/scripted_prompter.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sys/resource.h>

using namespace klx;

namespace {

// Adds this process's user and system CPU time. For example, 1 s 200000 µs of user time and 0 s
// 300000 µs of system time give 1.5 s.
double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Members are built in declaration order: dir exists before settings uses its path, and settings
// and prompter exist before the Session that receives them.
class LinkPtyTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    Settings settings{dir.path() + QStringLiteral("/settings.ini")};
    ScriptedPrompter prompter;
    Session s{prompter, settings};
    SimProcess sim;
    int lines = 0;

    // Starts klx-sim at 19200, gives the link a real SerialPort, and selects the simulator's
    // device. Every received line is counted so that later waits can measure progress.
    void SetUp() override
    {
        ASSERT_TRUE(sim.start({QStringLiteral("--speed"), QStringLiteral("19200")}));
        s.link.setPort(std::make_unique<SerialPort>());
        ASSERT_EQ(ApplyDeviceOption(s, sim.device), 1);
        QObject::connect(&s.link, &Link::lineReceived, [this] { ++lines; });
    }

    // Requires the connect to settle on 19200, the speed the simulator started with. It then waits
    // up to 20 s for 20 more lines than had arrived when polling started.
    void connectAndPoll()
    {
        ASSERT_TRUE(Connect(s));
        ASSERT_EQ(s.state.BpsText, QStringLiteral("19200"));
        s.poll.startPolling();
        const int start = lines;
        ASSERT_TRUE(waitUntil([&] { return lines >= start + 20; }, 20000));
    }
};

TEST_F(LinkPtyTest, PollsAndMovesOverTheDevice)
{
    connectAndPoll();
    EXPECT_EQ(s.main.lblOnLine.text, QStringLiteral("On Line"));
    EXPECT_EQ(s.state.ModelName, QStringLiteral("QT850KW"));
    {
        CommandBracket b(s.poll);
        b.send(QStringLiteral("SPD 5000,"));
        b.send(QStringLiteral("PIC -1500,0"));
    }
    EXPECT_TRUE(
        waitUntil([&] { return s.main.lblPosition[0].text == QLatin1String("-1,500"); }, 20000));
    EXPECT_LE(s.state.NoReplyCount, 1);
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(LinkPtyTest, SpeedChangeReachesTheControllerBeforeThePortCloses)
{
    connectAndPoll();
    OnMenuBps(s, 1); // "115200BPS", answered OK
    EXPECT_EQ(s.main.lblOnLine.text, QStringLiteral("On Line"));
    EXPECT_EQ(s.state.BpsText, QStringLiteral("115200"));
    EXPECT_TRUE(s.poll.isPolling());
    // The simulator's control channel reports its own state, which shows that the new speed
    // reached the controller, not only the port.
    const QStringList state = sim.control(QStringLiteral("state"));
    EXPECT_TRUE(state.join(QLatin1Char(' ')).contains(QStringLiteral("115200")));
}

TEST_F(LinkPtyTest, RemovalWhileOnLineGoesOffLineOnceAndStaysQuiet)
{
    connectAndPoll();
    ASSERT_EQ(sim.control(QStringLiteral("unplug")).value(0), QStringLiteral("ok"));
    // Once the link is off line, a 500 ms idle period must use less than 0.2 s of CPU.
    ASSERT_TRUE(waitUntil([&] { return !s.state.PortOnline; }, 10000));
    const double before = cpuSeconds();
    // The condition is never true, so this call simply runs the event loop for about 500 ms.
    waitUntil([] { return false; }, 500);
    EXPECT_LT(cpuSeconds() - before, 0.2); // a closed port raises no stream of errors
    EXPECT_EQ(prompter.shownTexts(), QStringList{"Device was removed."});
    EXPECT_EQ(s.main.lblOnLine.text, QStringLiteral("Off Line"));
    EXPECT_FALSE(s.poll.isPolling());
    EXPECT_FALSE(s.link.portIsOpen());
    EXPECT_FALSE(s.main.menuPort[1].visible);
}

} // namespace
