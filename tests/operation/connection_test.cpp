/*
 * Checks how a session finds, opens and identifies the controller on a fake serial port. It covers
 * how version replies are read into a model name, the speed hunt in Connect, open errors and their
 * message boxes, and changes of speed and port from the menus. It also covers device arrival and
 * removal, and the table that gives each device a COM number. ConnectionTest scripts the fake
 * port's replies and reads back what it opened. OnLineFixture starts each test already connected
 * and polling.
 */
#include "core/strings.h"
#include "operation/connection.h"
#include "support/fake_device_watcher.h"
#include "support/link_fixture.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

using namespace klx;

namespace {

// A version line with the axis code at character 22 and the USB code at character 24.
QString versionLine(char axisCode, char usbCode)
{
    // "VER QT8xx Ver1.20" is 17 characters, so padding it to 21 puts the axis code at index 21 and
    // the USB code at index 23; versionLine('2', '1') is "VER QT8xx Ver1.20    2 1".
    return QStringLiteral("VER QT8xx Ver1.20").leftJustified(21) + QLatin1Char(axisCode) +
           QLatin1Char(' ') + QLatin1Char(usbCode);
}

// Combines gtest's Test with LinkFixture, which supplies the session s, the fake port, the
// settings and the prompter used throughout this file.
class ConnectionTest : public ::testing::Test, public LinkFixture
{
protected:
    // A controller on the fake port that answers "VER" at one speed only.
    void answerVersionAt(const QString &bps)
    {
        // Replaces any earlier responder. An empty result means the controller stays silent, and
        // the one reply it gives carries codes '2' and '1', which the cases below expect to read
        // as QT850KW.
        port->responder = [this, bps](const QByteArray &line) -> QByteArray {
            // The last open record must end in the speed and ",n,8,1", so the controller answers
            // only on a port opened at that exact speed.
            if (line != "VER" || !port->opens.last().endsWith(bps + QStringLiteral(",n,8,1")))
                return {};
            return versionLine('2', '1').toLatin1() + "\r";
        };
    }
    // Turns each open record into its speed: the text after the first '|', cut at the next ','. A
    // record of the form "...|19200,n,8,1" gives "19200".
    QStringList openedSpeeds() const
    {
        QStringList speeds;
        for (const QString &o : port->opens)
            speeds << o.section(QLatin1Char('|'), 1).section(QLatin1Char(','), 0, 0);
        return speeds;
    }
};

// One version reply's axis and USB codes, and the model name the controller should derive from
// them.
struct VersionCase
{
    char axisCode;
    char usbCode;
    const char *model;
};

class VersionReplyTest : public ConnectionTest, public ::testing::WithParamInterface<VersionCase>
{};

TEST_P(VersionReplyTest, ModelFromTheAxisAndUsbCodes)
{
    // A reply counts as the answer to an identification only while AwaitingVersion is set.
    s.state.AwaitingVersion = true;
    s.controller.takeReply(versionLine(GetParam().axisCode, GetParam().usbCode));
    EXPECT_EQ(s.state.ModelName, QString::fromLatin1(GetParam().model));
    // The firmware version is the whole line after its four-character "VER " prefix.
    EXPECT_EQ(s.state.FirmwareVersion, versionLine(GetParam().axisCode, GetParam().usbCode).mid(4));
}

// Axis '1' gives QT830K, with a W when the USB code is '1'. Axis '2', and also '0' with '0', give
// QT850KW.
INSTANTIATE_TEST_SUITE_P(Models, VersionReplyTest,
                         ::testing::Values(VersionCase{'1', '1', "QT830KW"},
                                           VersionCase{'1', '0', "QT830K"},
                                           VersionCase{'2', '1', "QT850KW"},
                                           VersionCase{'0', '0', "QT850KW"}));

TEST_F(ConnectionTest, ShortVersionLineIsIgnoredAndMissingDigitsKeepTheCodes)
{
    s.state.AwaitingVersion = true;
    // "VER 1 " is only six characters and is dropped. AwaitingVersion stays set, because the next
    // line is still taken as the answer.
    s.controller.takeReply(QStringLiteral("VER 1 "));
    EXPECT_FALSE(s.state.VersionReceived);
    s.state.VerAxisCode = 1;
    s.state.VerUsbCode = 0;
    // "VER short" is accepted although it is too short to hold either code, so the preset codes 1
    // and 0 stay and give QT830K.
    s.controller.takeReply(QStringLiteral("VER short"));
    EXPECT_TRUE(s.state.VersionReceived);
    EXPECT_EQ(s.state.ModelName, QStringLiteral("QT830K"));
}

TEST_F(ConnectionTest, VersionReplyAppliesTheModelOnlyWhenAsked)
{
    int applied = 0;
    s.hooks.applyModel = [&](const QString &) { ++applied; };
    s.state.AwaitingVersion = true;
    s.controller.takeReply(versionLine('2', '1'));
    s.state.ApplyModelOnVer = false;
    s.controller.takeReply(versionLine('2', '1'));
    // A total of one call means the second reply, taken after ApplyModelOnVer was cleared, applied
    // nothing.
    EXPECT_EQ(applied, 1);
}

// Only the identification asks for the version: one that comes unasked (during a transfer
// or a poll) changes neither the model nor the windows.
TEST_F(ConnectionTest, UnaskedVersionLineChangesNothing)
{
    int applied = 0;
    s.hooks.applyModel = [&](const QString &) { ++applied; };
    s.state.ModelName = QStringLiteral("QT850KW");
    // Goes through the link's normal dispatch without AwaitingVersion set, as a reply during a
    // transfer or a poll would.
    s.link.DispatchReply(versionLine('1', '0'));
    EXPECT_EQ(applied, 0);
    EXPECT_EQ(s.state.ModelName, QStringLiteral("QT850KW"));
    EXPECT_FALSE(s.state.VersionReceived);
}

TEST_F(ConnectionTest, IdentifiedSavesPortSpeedAndTiming)
{
    // COM4 is given the fixture's device, so the open lands on a port that exists.
    s.link.ports().assign(4, kDevice);
    answerVersionAt(QStringLiteral("57600"));
    EXPECT_EQ(OpenAndIdentify(s, 4, QStringLiteral("57600")), Identify::Identified);
    EXPECT_TRUE(s.state.PortOnline);
    EXPECT_TRUE(port->isOpen());
    EXPECT_EQ(settings.get(Settings::kSection1, QStringLiteral("PORT")), QStringLiteral("COM4"));
    EXPECT_EQ(settings.get(Settings::kSection1, QStringLiteral("BPS")), QStringLiteral("57600"));
    // At 57600 the timing is a 30 ms poll and a 22 ms command wait; the hunt test expects 25 ms at
    // 38400.
    EXPECT_EQ(s.state.PollInterval, 30);
    EXPECT_EQ(s.state.CommandWait, 22);
    EXPECT_EQ(s.poll.Timer1.interval(), 30);
    EXPECT_TRUE(s.main.menuPort[4].checked);
    EXPECT_FALSE(s.main.menuPort[1].checked);
    EXPECT_TRUE(s.main.menuBps[2].checked); // "57600BPS"
    EXPECT_FALSE(s.main.menuBps[5].checked);
    // The controller answers the first try, so only one VER is written.
    EXPECT_EQ(port->writtenLines(), QStringList{"VER"});
}

TEST_F(ConnectionTest, NoAnswerAfterThreeTries)
{
    // No responder is set on COM1, so every try goes unanswered.
    EXPECT_EQ(OpenAndIdentify(s, 1, QStringLiteral("9600")), Identify::NoAnswer);
    EXPECT_EQ(port->opens.size(), 3);
    EXPECT_EQ(port->writtenLines(), (QStringList{"VER", "VER", "VER"}));
    EXPECT_FALSE(port->isOpen());
    // Timer2Fired shows the reply wait ran out. The empty prompter shows that silence, unlike an
    // open error, shows no box.
    EXPECT_TRUE(s.state.Timer2Fired);
    EXPECT_TRUE(prompter.shown.isEmpty());
}

// One open failure, the outcome OpenAndIdentify should return for it, and how many boxes should
// show.
struct OpenErrorCase
{
    OpenFailure failure;
    Identify outcome;
    int boxes;
};

class OpenErrorTest : public ConnectionTest, public ::testing::WithParamInterface<OpenErrorCase>
{};

TEST_P(OpenErrorTest, ShowsTheErrorAndEndsOrTriesAgain)
{
    // Queues one failure for the next open. Its code and text make up the box text "Error No:8005
    // Port already open", with two spaces.
    port->openFailures.push_back({GetParam().failure, 8005, QStringLiteral("Port already open")});
    answerVersionAt(QStringLiteral("9600"));
    EXPECT_EQ(OpenAndIdentify(s, 1, QStringLiteral("9600")), GetParam().outcome);
    ASSERT_EQ(prompter.shown.size(), GetParam().boxes);
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("Error No:8005  Port already open"));
    EXPECT_EQ(prompter.shown[0].buttons, Buttons::Ok);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, OpenErrorTest,
    ::testing::Values(OpenErrorCase{OpenFailure::AlreadyOpen, Identify::PortError, 1},
                      OpenErrorCase{OpenFailure::InvalidSetting, Identify::PortError, 1},
                      OpenErrorCase{OpenFailure::InvalidPortNumber, Identify::PortError, 1},
                      OpenErrorCase{OpenFailure::NoPermission, Identify::PortError, 1},
                      OpenErrorCase{OpenFailure::Other, Identify::Identified, 1}));

TEST_F(ConnectionTest, PortWithoutDeviceIsAPortError)
{
    // Nothing is assigned to COM9, which is reported as error 8002 before any open.
    EXPECT_EQ(OpenAndIdentify(s, 9, QStringLiteral("9600")), Identify::PortError);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(prompter.shown[0].text.startsWith(QStringLiteral("Error No:8002  ")));
}

TEST_F(ConnectionTest, ConnectHuntsTheSpeedTheControllerUses)
{
    answerVersionAt(QStringLiteral("38400"));
    ASSERT_TRUE(Connect(s));
    // Each speed gets three tries before the next one, starting at 9600, and the hunt stops at the
    // first speed that answers.
    EXPECT_EQ(openedSpeeds(),
              (QStringList{"9600", "9600", "9600", "19200", "19200", "19200", "38400"}));
    EXPECT_EQ(s.state.BpsText, QStringLiteral("38400"));
    EXPECT_EQ(settings.get(Settings::kSection1, QStringLiteral("BPS")), QStringLiteral("38400"));
    EXPECT_EQ(s.state.PollInterval, 30);
    // The found speed becomes the saved BPS and sets the timing for it; a 25 ms command wait at
    // 38400.
    EXPECT_EQ(s.state.CommandWait, 25);
    EXPECT_EQ(s.main.lblOnLine.text, QStringLiteral("On Line"));
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(ConnectionTest, ConnectSkipsTheSavedSpeedInTheHunt)
{
    s.state.BpsText = QStringLiteral("19200");
    answerVersionAt(QStringLiteral("9600"));
    ASSERT_TRUE(Connect(s));
    // The saved 19200 is tried first, and the hunt then goes on from 9600 without trying 19200
    // again.
    EXPECT_EQ(openedSpeeds(), (QStringList{"19200", "19200", "19200", "9600"}));
}

TEST_F(ConnectionTest, ConnectGivesUpAtOnceOnAPortError)
{
    // A port error ends the hunt at once. The failed open is not recorded, so opens stays empty.
    port->openFailures.push_back({OpenFailure::AlreadyOpen, 8005, QStringLiteral("in use")});
    answerVersionAt(QStringLiteral("38400"));
    EXPECT_FALSE(Connect(s));
    EXPECT_TRUE(port->opens.isEmpty());
    EXPECT_EQ(prompter.shownTexts(),
              (QStringList{"Error No:8005  in use", "Cominucation Open Error."}));
    EXPECT_EQ(s.main.lblOnLine.text, QStringLiteral("Off Line"));
}

TEST_F(ConnectionTest, ConnectWithNothingAnsweringTriesEverySpeed)
{
    std::vector<bool> messageShown;
    s.hooks.connectMessage = [&](bool shown) { messageShown.push_back(shown); };
    EXPECT_FALSE(Connect(s));
    // Fifteen opens are three tries at each of five speeds.
    EXPECT_EQ(port->opens.size(), 15);
    EXPECT_EQ(prompter.shownTexts(), QStringList{"Cominucation Open Error."});
    // The connect message is shown once when the hunt starts and hidden once when it ends.
    EXPECT_EQ(messageShown, (std::vector<bool>{true, false}));
    EXPECT_FALSE(s.state.PortOnline);
}

TEST_F(ConnectionTest, ScanPortsProbesWithoutOpening)
{
    // COM1 already holds the fixture's device. COM2 is a device the port reports as in use, and
    // COM3 one it does not know.
    s.link.ports().assign(2, QStringLiteral("/dev/held"));
    s.link.ports().assign(3, QStringLiteral("/dev/gone"));
    s.link.ports().assign(PortTable::kUsb, kDevice);
    port->devices.insert(QStringLiteral("/dev/held"), Presence::InUse);
    s.main.menuPort[PortTable::kUsb].visible = true;
    ScanPorts(s);
    // A device that is present but in use keeps its item visible; only a missing device hides it.
    EXPECT_TRUE(s.main.menuPort[1].visible);
    EXPECT_TRUE(s.main.menuPort[2].visible);
    EXPECT_FALSE(s.main.menuPort[3].visible);
    EXPECT_FALSE(s.main.menuPort[4].visible); // no device assigned
    // The USB item is hidden even though it was visible before the scan.
    EXPECT_FALSE(s.main.menuPort[PortTable::kUsb].visible);
    EXPECT_TRUE(port->opens.isEmpty());
    // Each assigned device is probed once, in number order, without any open.
    EXPECT_EQ(port->probes, (QStringList{kDevice, "/dev/held", "/dev/gone"}));
}

// The Option menu says which device each COM number is: its path, and for a link (a
// /dev/serial/by-id name) the node it leads to now.
TEST_F(ConnectionTest, PortItemsTellWhichDeviceEachNumberIs)
{
    // Makes a real file and a symlink to it in a temporary folder, so the tip can follow the link
    // to its current target.
    QTemporaryDir dev;
    QFile node(dev.filePath(QStringLiteral("ttyUSB0")));
    ASSERT_TRUE(node.open(QIODevice::WriteOnly));
    const QString byId = dev.filePath(QStringLiteral("usb-FTDI_A1-if00-port0"));
    ASSERT_TRUE(QFile::link(node.fileName(), byId));
    s.link.ports().assign(2, byId);
    s.link.ports().assign(3, QStringLiteral("/dev/ttyS2"));
    ScanPorts(s);
    EXPECT_EQ(s.main.menuPort[1].tip, kDevice);
    // A symlink's tip shows its path followed by the node it resolves to, in parentheses.
    EXPECT_EQ(s.main.menuPort[2].tip, byId + " (" + node.fileName() + ")");
    EXPECT_EQ(s.main.menuPort[3].tip, "/dev/ttyS2");
    EXPECT_EQ(s.main.menuPort[4].tip, QString());

    FakeDeviceWatcher watcher;
    AttachDeviceWatcher(s, watcher);
    // The arriving device takes the lowest free number, COM4, and its item gets a tip at once.
    watcher.arrive({QStringLiteral("/dev/ttyACM0"), QStringLiteral("/dev/ttyACM0"), 0});
    EXPECT_EQ(s.main.menuPort[4].tip, "/dev/ttyACM0");
}

class OnLineFixture : public ConnectionTest
{
protected:
    // Connects at 9600 and starts polling, then clears the writes and opens so each test sees only
    // its own traffic.
    void SetUp() override
    {
        answerVersionAt(QStringLiteral("9600"));
        ASSERT_TRUE(Connect(s));
        s.poll.startPolling();
        port->writes.clear();
        port->opens.clear();
    }
};

TEST_F(OnLineFixture, SpeedChangeCancelledSendsNothing)
{
    // The queued Cancel answers the confirmation question.
    prompter.answers.push_back(Answer::Cancel);
    OnMenuBps(s, 3);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].text,
              QStringLiteral("Communication setup of the KLX-1RT/2RT is rewritten."));
    EXPECT_EQ(prompter.shown[0].buttons, Buttons::OkCancel);
    EXPECT_EQ(prompter.shown[0].icon, Icon::Question);
    // The question is system modal, defaults to button 1 and offers OK and Cancel.
    EXPECT_EQ(prompter.shown[0].defaultButton, 1);
    EXPECT_TRUE(prompter.shown[0].systemModal);
    EXPECT_TRUE(port->writes.isEmpty());
    EXPECT_TRUE(s.state.PortOnline);
    EXPECT_TRUE(s.poll.isPolling());
    EXPECT_EQ(s.state.BpsText, QStringLiteral("9600"));
}

TEST_F(OnLineFixture, SpeedChangeOnALinkWithAFixedSpeedIsRefusedWithItsReason)
{
    // The port reports that its speed cannot change and gives a reason.
    port->speedRefusal = QStringLiteral("tcp://server:4001 is a raw TCP connection");
    OnMenuBps(s, 3);
    // The refusal comes before the question, so the user never sees the question.
    ASSERT_EQ(prompter.shown.size(), 1); // the reason, not the question
    EXPECT_EQ(prompter.shown[0].text, port->speedRefusal);
    EXPECT_TRUE(port->writes.isEmpty()); // no "SCI": the controller would leave the server
    EXPECT_TRUE(port->opens.isEmpty());
    EXPECT_EQ(s.main.lblOnLine.text, QStringLiteral("On Line"));
    EXPECT_TRUE(s.poll.isPolling());
    EXPECT_EQ(s.state.BpsText, QStringLiteral("9600"));
}

TEST_F(OnLineFixture, SpeedChangeTellsTheControllerThenReopens)
{
    int applied = 0;
    s.hooks.applyModel = [&](const QString &) { ++applied; };
    // From now on the controller answers only at 38400, as it would once it has taken the SCI
    // command.
    answerVersionAt(QStringLiteral("38400"));
    int drainsAtClose = -1;
    // Captures the current responder by value as inner and forwards every line to it. It only
    // records how many drains the port had done when SCI arrived.
    port->responder = [this, inner = port->responder, &drainsAtClose](const QByteArray &l) {
        if (l.startsWith("SCI"))
            drainsAtClose = port->drains;
        return inner(l);
    };
    s.link.trace().setRecording(true);
    OnMenuBps(s, 3); // "38400BPS"
    EXPECT_EQ(port->writtenLines().first(), QStringLiteral("SCI 38400,8,1,0"));
    // The wire trace marks the speed change, and the lines after the reopening carry it.
    const WireRing &traced = s.link.trace().ring();
    ASSERT_GT(traced.size(), 2);
    // The first traced entry is the SCI, marked as the speed change and sent at the old 9600.
    const WireEntry &sci = traced.at(traced.beginSeq());
    EXPECT_EQ(sci.text, QStringLiteral("SCI 38400,8,1,0"));
    EXPECT_EQ(sci.mark, WireMark::Speed);
    EXPECT_EQ(sci.bps, 9600);
    EXPECT_EQ(traced.at(traced.endSeq() - 1).bps, 38400);
    EXPECT_EQ(drainsAtClose, 0);
    // The drain count was 0 when SCI arrived and is at least 1 now, so the drain happened after
    // SCI was sent and before the close.
    EXPECT_GE(port->drains, 1); // drained before the port closed
    // A single reopen at the new speed; no hunt follows.
    EXPECT_EQ(openedSpeeds(), QStringList{"38400"});
    EXPECT_TRUE(s.main.menuBps[3].checked);
    EXPECT_FALSE(s.main.menuBps[5].checked);
    EXPECT_EQ(s.main.lblOnLine.text, QStringLiteral("On Line"));
    EXPECT_TRUE(s.poll.isPolling());
    // ApplyModelOnVer is still set, yet the model is not applied again.
    EXPECT_EQ(applied, 0); // the re-opened link keeps its model
    EXPECT_TRUE(s.state.ApplyModelOnVer);
}

TEST_F(OnLineFixture, SpeedChangeWithoutAnswerStaysOffLineWithTheNewSpeed)
{
    // The fixture's responder still answers only at 9600, so the reopen at 115200 is never
    // answered.
    OnMenuBps(s, 1); // "115200BPS": the controller keeps 9600 in this script
    EXPECT_EQ(s.main.lblOnLine.text, QStringLiteral("Off Line"));
    EXPECT_FALSE(s.poll.isPolling());
    // The new speed is saved even though nobody answered at it.
    EXPECT_EQ(settings.get(Settings::kSection1, QStringLiteral("BPS")), QStringLiteral("115200"));
    EXPECT_EQ(prompter.shown.size(), 1); // the question only
}

TEST_F(ConnectionTest, SpeedChoiceOffLineConnectsWithoutAsking)
{
    answerVersionAt(QStringLiteral("19200"));
    // Off line there is no link to rewrite, so no question is asked.
    OnMenuBps(s, 4);
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_EQ(s.main.lblOnLine.text, QStringLiteral("On Line"));
    EXPECT_TRUE(s.poll.isPolling()); // a speed choice always connects and then polls
}

TEST_F(ConnectionTest, PortChoiceOffLineOnlyRecordsIt)
{
    OnMenuPort(s, 5);
    // Off line, choosing a port saves it and checks its item but opens nothing.
    EXPECT_TRUE(port->opens.isEmpty());
    EXPECT_EQ(settings.get(Settings::kSection1, QStringLiteral("PORT")), QStringLiteral("COM5"));
    EXPECT_TRUE(s.main.menuPort[5].checked);
}

TEST_F(OnLineFixture, PortChoiceOnLineReopensOnTheNewPort)
{
    int applied = 0;
    s.hooks.applyModel = [&](const QString &) { ++applied; };
    // COM2 gets the fixture's device so the reopen can succeed there.
    s.link.ports().assign(2, kDevice);
    OnMenuPort(s, 2);
    EXPECT_EQ(port->opens.size(), 1);
    EXPECT_EQ(s.state.PortName, QStringLiteral("COM2"));
    EXPECT_TRUE(s.main.menuPort[2].checked);
    EXPECT_TRUE(s.poll.isPolling());
    // Switching ports does not apply the model again.
    EXPECT_EQ(applied, 0);
}

TEST_F(OnLineFixture, UsbChoiceClosesAndKeepsThePortName)
{
    // Choosing the USB item closes the serial link.
    OnMenuPort(s, PortTable::kUsb);
    EXPECT_FALSE(s.state.PortOnline);
    EXPECT_FALSE(s.poll.isPolling());
    // PortName keeps the last COM port although USB is now the checked item.
    EXPECT_EQ(s.state.PortName, QStringLiteral("COM1"));
    EXPECT_TRUE(s.main.menuPort[PortTable::kUsb].checked);
    EXPECT_FALSE(s.main.menuPort[1].checked);
}

TEST_F(OnLineFixture, RemovalOfTheCheckedPortGoesOffLineWithOneMessage)
{
    OnDeviceRemoved(s, 1);
    // A second notice for the same port adds no second box.
    OnDeviceRemoved(s, 1);
    EXPECT_EQ(s.main.lblOnLine.text, QStringLiteral("Off Line"));
    EXPECT_FALSE(s.poll.isPolling());
    EXPECT_FALSE(s.main.menuPort[1].visible);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("Device was removed."));
    EXPECT_EQ(prompter.shown[0].icon, Icon::Warning);
}

TEST_F(OnLineFixture, RemovalOfAnotherPortOnlyHidesItsItem)
{
    OnDeviceRemoved(s, 6);
    // Number 40 has no menu item and is ignored.
    OnDeviceRemoved(s, 40); // no such item
    EXPECT_FALSE(s.main.menuPort[6].visible);
    EXPECT_TRUE(s.state.PortOnline);
    EXPECT_TRUE(prompter.shown.isEmpty());
    // Number 17 is the USB item's number.
    OnDeviceArrived(s, 17);
    EXPECT_TRUE(s.main.menuPort[17].visible);
}

TEST_F(OnLineFixture, DeviceVanishingUnderThePortIsARemoval)
{
    FakeDeviceWatcher watcher;
    AttachDeviceWatcher(s, watcher);
    // The device disappears under the open port, and the session notices this on its own.
    port->unplug();
    // The loss is noticed asynchronously, so the test waits for it.
    ASSERT_TRUE(waitFor([&] { return !s.state.PortOnline; }));
    // The watcher's later notice of the same removal must not add a second box.
    watcher.remove(kDevice); // the platform's own notice follows
    EXPECT_EQ(prompter.shownTexts(), QStringList{"Device was removed."});
    EXPECT_EQ(s.main.lblOnLine.text, QStringLiteral("Off Line"));
    EXPECT_FALSE(s.poll.isPolling());
}

TEST_F(ConnectionTest, WatcherAssignsNumbersThatLast)
{
    FakeDeviceWatcher watcher;
    const QString byId = QStringLiteral("/dev/serial/by-id/usb-FTDI_A1-if00-port0");
    // Each entry is a node, its stable name and a preferred number; 0 means no preferred number.
    watcher.present = {{QStringLiteral("/dev/ttyUSB0"), byId, 0},
                       {QStringLiteral("/dev/ttyS1"), QStringLiteral("/dev/ttyS1"), 2}};
    AttachDeviceWatcher(s, watcher);
    PortTable &t = s.link.ports();
    EXPECT_EQ(t.device(2), QStringLiteral("/dev/ttyS1"));
    // ttyS1 takes its preferred COM2. ttyUSB0 is stored under its by-id name at the lowest free
    // number, 3.
    EXPECT_EQ(t.device(3), byId); // COM1 is the fixture's device, COM2 the legacy port

    watcher.arrive({QStringLiteral("/dev/ttyACM0"), QStringLiteral("/dev/ttyACM0"), 0});
    EXPECT_EQ(t.device(4), QStringLiteral("/dev/ttyACM0"));
    EXPECT_TRUE(s.main.menuPort[4].visible);
    watcher.remove(QStringLiteral("/dev/ttyUSB0"));
    // The removal names the node, but it still finds and hides the item of the number stored under
    // the by-id name.
    EXPECT_FALSE(s.main.menuPort[3].visible);

    // A replug under a new node keeps its number; a new session reads the same table.
    watcher.arrive({QStringLiteral("/dev/ttyUSB1"), byId, 0});
    EXPECT_TRUE(s.main.menuPort[3].visible);
    PortTable again(settings);
    // A new table read from the same settings finds the number, so assignments are stored in the
    // settings.
    EXPECT_EQ(again.numberOf(byId), 3);
}

TEST_F(ConnectionTest, DeviceOptionNamesTheSavedPortForThisRunOnly)
{
    settings.save(Settings::kSection1, QStringLiteral("PORT"), QStringLiteral("COM3"));
    // The device is put under the saved port's number, 3.
    EXPECT_EQ(ApplyDeviceOption(s, QStringLiteral("/dev/pts/7")), 3);
    EXPECT_EQ(s.link.ports().device(3), QStringLiteral("/dev/pts/7"));
    // The assignment is made for this session only; a table read fresh from the settings has
    // nothing at 3.
    EXPECT_EQ(PortTable(settings).device(3), QString());
    settings.save(Settings::kSection1, QStringLiteral("PORT"), QStringLiteral("USB"));
    // When the saved port is USB, the device goes to COM1.
    EXPECT_EQ(ApplyDeviceOption(s, QStringLiteral("/dev/pts/8")), 1);
}

TEST(PortTable, NewDevicesTakeTheLowestFreeNumber)
{
    QTemporaryDir dir;
    Settings settings(dir.path() + QStringLiteral("/s.ini"));
    PortTable t(settings);
    t.assign(1, QStringLiteral("/dev/a"));
    t.assign(3, QStringLiteral("/dev/c"));
    // adopt gives the lowest unused number; here 2, between 1 and 3.
    EXPECT_EQ(t.adopt(QStringLiteral("/dev/b")), 2);
    // A device already in the table keeps its number.
    EXPECT_EQ(t.adopt(QStringLiteral("/dev/a")), 1);
    EXPECT_EQ(t.adopt(QStringLiteral("/dev/d")), 4);
    for (int n = 5; n <= 16; ++n)
        t.assign(n, QStringLiteral("/dev/x%1").arg(n));
    // With all 16 numbers in use, adopt returns 0.
    EXPECT_EQ(t.adopt(QStringLiteral("/dev/late")), 0);
    // Number 17, one past the last COM number, is the USB item.
    EXPECT_EQ(PortTable::itemName(17), QStringLiteral("USB"));
    EXPECT_EQ(t.assignments().size(), 16);
}

// One tty node: whether it has a parent device, its type and links text, whether it counts as a
// serial port, and the stable name and preferred number expected if it does.
struct TtyCase
{
    const char *node;
    bool hasParent;
    const char *type;
    const char *links;
    bool serial;
    const char *stable;
    int preferred;
};

class ClassifyTtyTest : public ::testing::TestWithParam<TtyCase>
{};

TEST_P(ClassifyTtyTest, KeepsRealSerialPorts)
{
    const TtyCase &c = GetParam();
    const auto d = classifyTty(QString::fromLatin1(c.node), c.hasParent,
                               QString::fromLatin1(c.type), QString::fromLatin1(c.links));
    // classifyTty returns no value for a node that is not a serial port.
    ASSERT_EQ(d.has_value(), c.serial);
    if (!d)
        return;
    EXPECT_EQ(d->stableName, QString::fromLatin1(c.stable));
    EXPECT_EQ(d->preferredNumber, c.preferred);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, ClassifyTtyTest,
    ::testing::Values(TtyCase{"/dev/tty3", false, "", "", false, "", 0},
                      TtyCase{"/dev/ttyS0", true, "4", "", true, "/dev/ttyS0", 1},
                      TtyCase{"/dev/ttyS5", true, "0", "", false, "", 0},
                      TtyCase{"/dev/ttyUSB0", true, "",
                              "/dev/serial/by-path/pci-0:1 /dev/serial/by-id/usb-FTDI_X-if00-port0",
                              true, "/dev/serial/by-id/usb-FTDI_X-if00-port0", 0},
                      TtyCase{"/dev/ttyACM0", true, "", "", true, "/dev/ttyACM0", 0}));

} // namespace
