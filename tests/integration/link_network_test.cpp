// The application's link on a controller behind ser2net: a network device in the port table,
// the speed changed through RFC 2217, a raw connection that keeps its speed, the server gone.
#include "core/settings.h"
#include "core/strings.h"
#include "link/device_port.h"
#include "operation/connection.h"
#include "operation/session.h"
#include "sim_process.h"
#include "support/qt_print.h"
#include "support/scripted_prompter.h"
#include "support/ser2net.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace klx;

namespace {

constexpr int kNetworkCom = 5;

class LinkNetworkTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    Settings settings{dir.path() + QStringLiteral("/settings.ini")};
    ScriptedPrompter prompter;
    Session s{prompter, settings};
    SimProcess sim;
    Ser2net server;

    void SetUp() override
    {
        if (Ser2net::program().isEmpty())
            GTEST_SKIP() << "ser2net is not installed (scripts/install-deps installs it)";
        ASSERT_TRUE(sim.start({QStringLiteral("--speed"), QStringLiteral("19200")}));
        ASSERT_TRUE(server.start(sim.device, QStringLiteral("19200n81")))
            << server.log.toStdString();
        s.link.setPort(std::make_unique<DevicePort>());
    }

    // The device stands in the port table like any path, and the Option menu shows it.
    void connectThrough(const QString &device)
    {
        s.link.ports().assign(kNetworkCom, device);
        s.state.PortName = QStringLiteral("COM%1").arg(kNetworkCom);
        s.state.BpsText = QStringLiteral("9600");
        ScanPorts(s);
        EXPECT_TRUE(s.main.menuPort[kNetworkCom].visible);
        ASSERT_TRUE(Connect(s));
        // A raw connection answers at whatever speed is tried first: the server sets the line.
        if (device.startsWith(QLatin1String("rfc2217"))) {
            EXPECT_EQ(s.state.BpsText, QStringLiteral("19200"));
        }
        EXPECT_TRUE(s.main.menuPort[kNetworkCom].checked);
        s.poll.startPolling();
    }
};

TEST_F(LinkNetworkTest, SpeedChangeThroughRfc2217MovesControllerAndServerTogether)
{
    connectThrough(server.rfc2217());
    prompter.answers.push_back(Answer::Ok);
    OnMenuBps(s, 1); // "115200BPS"
    EXPECT_EQ(s.main.lblOnLine.text, QStringLiteral("On Line"));
    EXPECT_EQ(s.state.BpsText, QStringLiteral("115200"));
    const QStringList state = sim.control(QStringLiteral("state"));
    EXPECT_TRUE(state.join(QLatin1Char(' ')).contains(QStringLiteral("speed 115200")))
        << state.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(prompter.shown.size(), 1); // the question only
}

TEST_F(LinkNetworkTest, RawConnectionRefusesASpeedChangeAndStaysOnLine)
{
    connectThrough(server.raw());
    OnMenuBps(s, 1);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(prompter.shown[0].text.contains(QStringLiteral("raw TCP")));
    EXPECT_EQ(s.main.lblOnLine.text, QStringLiteral("On Line"));
    EXPECT_TRUE(s.poll.isPolling());
    const QStringList state = sim.control(QStringLiteral("state"));
    EXPECT_TRUE(state.join(QLatin1Char(' ')).contains(QStringLiteral("speed 19200")));
}

TEST_F(LinkNetworkTest, ServerGoneWhileOnLineIsARemovedDevice)
{
    connectThrough(server.rfc2217());
    ASSERT_TRUE(waitUntil([&] { return s.main.lblPosition[0].text == QLatin1String("0"); }, 20000));
    server.stop();
    ASSERT_TRUE(
        waitUntil([&] { return s.main.lblOnLine.text == QLatin1String("Off Line"); }, 20000));
    waitUntil([] { return false; }, 500); // nothing more may follow
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].text, Str(118));
    EXPECT_FALSE(s.poll.isPolling());
    EXPECT_FALSE(s.main.menuPort[kNetworkCom].visible);
}

} // namespace
