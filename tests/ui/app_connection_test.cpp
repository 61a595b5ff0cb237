// The whole application on a pseudo-terminal served by the simulated controller: a start
// where nothing answers says where it looked, and the Option menu's connection item
// connects on a port chosen from the list, or disconnects and releases the port.
#include "application.h"
#include "cli/pty_controller.h"
#include "link/serial_port.h"
#include "menu_click.h"
#include "operation/session.h"
#include "support/scripted_prompter.h"
#include "support/wait_for.h"
#include "ui/frmMain.h"
#include "ui/frmPortSelect.h"
#include "ui/qt_prompter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

using namespace klx;

namespace {

const QString kAllSpeeds = QStringLiteral("9600, 19200, 38400, 57600, 115200 bit/s");

// Counts the timer ticks the event loop delivered before each box was asked.
class TickingPrompter : public ScriptedPrompter
{
public:
    int ticks = 0;
    QList<int> ticksAtBox;

    Answer message(const MessageBox &box) override
    {
        ticksAtBox.append(ticks);
        return ScriptedPrompter::message(box);
    }
};

struct AppOnPty
{
    PtyController controller;
    TickingPrompter prompter;
    std::unique_ptr<Application> app;
    QTimer tick;

    // Started with the controller silent: off line, the two-axis model chosen.
    bool startSilent()
    {
        if (!controller.ok())
            return false;
        controller.reply = [](const QByteArray &, const QString &) { return QByteArray(); };
        Options o;
        o.device = controller.device;
        app = std::make_unique<Application>(o, &prompter);
        QObject::connect(&tick, &QTimer::timeout, [this] { ++prompter.ticks; });
        tick.start(20);
        return app->start() && !session().state.OnLine;
    }

    Session &session() { return app->session(); }
    // The Option menu's connection item, once the window shows `text` (or its last text).
    QString connectItemText(const QString &text) const
    {
        auto *item = app->mainWindow().findChild<QAction *>(QStringLiteral("menuConnect"));
        waitFor([item, &text] { return item->text() == text; });
        return item->text();
    }
    bool clickConnectItem()
    {
        return clickMenuItem(app->mainWindow(), "menuOption", "menuConnect");
    }
    const MessageBox *lastFailure() const
    {
        for (auto b = prompter.shown.crbegin(); b != prompter.shown.crend(); ++b)
            if (b->text == QLatin1String("Cominucation Open Error."))
                return &*b;
        return nullptr;
    }
    int failures() const
    {
        return int(prompter.shownTexts().count(QStringLiteral("Cominucation Open Error.")));
    }
    // Whether another program could open the device now.
    bool deviceFree() const
    {
        SerialPort other;
        const bool opened = other.open(controller.device, QStringLiteral("9600,n,8,1")).ok();
        other.close();
        return opened;
    }
};

TEST(AppConnection, AFailedStartSaysWhereNothingAnsweredAndRetryRecovers)
{
    AppOnPty a;
    ASSERT_TRUE(a.startSilent());
    // The message and its flow stay: the box, then the model selection.
    ASSERT_EQ(a.failures(), 1);
    EXPECT_EQ(a.prompter.modelSelections, 1);
    const QString detail = a.lastFailure()->detail;
    EXPECT_TRUE(detail.contains(a.controller.device)) << detail.toStdString();
    EXPECT_TRUE(detail.contains(kAllSpeeds)) << detail.toStdString();
    EXPECT_TRUE(detail.contains(QLatin1String("Option > Retry Connection")));
    EXPECT_EQ(a.connectItemText(QStringLiteral("Retry Connection(&R)...")),
              QStringLiteral("Retry Connection(&R)..."));
    EXPECT_TRUE(a.deviceFree());

    // The controller answers now; the operator retries on the port the list offers.
    a.controller.reply = nullptr;
    a.controller.controller.clearLogs();
    a.prompter.portChoices = {1};
    ASSERT_TRUE(a.clickConnectItem());
    ASSERT_TRUE(waitFor([&a] { return a.session().state.OnLine; }, 30000));
    ASSERT_EQ(a.prompter.portLists.size(), 1);
    const QList<PortChoice> &ports = a.prompter.portLists[0];
    ASSERT_FALSE(ports.isEmpty());
    EXPECT_EQ(ports[0].number, 1);
    EXPECT_EQ(ports[0].name, QStringLiteral("COM1"));
    EXPECT_EQ(ports[0].description, a.controller.device);
    // As at start-up: everything uploaded, then polling.
    ASSERT_TRUE(waitFor(
        [&a] { return a.controller.controller.receivedLines().contains(QStringLiteral("POS")); },
        60000));
    const QStringList heard = a.controller.controller.receivedLines();
    EXPECT_EQ(heard.value(0), QStringLiteral("VER"));
    EXPECT_TRUE(std::any_of(heard.begin(), heard.end(),
                            [](const QString &l) { return l.startsWith(QLatin1String("IXR")); }));
    EXPECT_EQ(a.connectItemText(QStringLiteral("Disconnect(&D)")),
              QStringLiteral("Disconnect(&D)"));
    EXPECT_EQ(a.failures(), 1);
    EXPECT_FALSE(a.deviceFree());

    // Disconnect: off line, polling stopped, the device free for another program.
    ASSERT_TRUE(a.clickConnectItem());
    ASSERT_TRUE(waitFor([&a] { return !a.session().state.OnLine; }));
    EXPECT_FALSE(a.session().state.PortOnline);
    EXPECT_TRUE(a.deviceFree());
    EXPECT_EQ(a.connectItemText(QStringLiteral("Connect(&C)...")),
              QStringLiteral("Connect(&C)..."));
    EXPECT_EQ(a.session().main.lblOnLine.text, QStringLiteral("Off Line"));
}

TEST(AppConnection, ARetryThatFailsWaitsInTheEventLoopAndSaysAgainWhatItTried)
{
    AppOnPty a;
    ASSERT_TRUE(a.startSilent());
    a.controller.controller.clearLogs();
    a.prompter.portChoices = {1};
    const int ticksBefore = a.prompter.ticks;
    ASSERT_TRUE(a.clickConnectItem());
    ASSERT_TRUE(waitFor([&a] { return a.failures() == 2; }, 30000));
    // Five speeds, three tries of "VER" each, the event loop running all the while.
    EXPECT_EQ(a.controller.controller.receivedLines().count(QStringLiteral("VER")), 15);
    EXPECT_GT(a.prompter.ticksAtBox.last() - ticksBefore, 20);
    EXPECT_TRUE(a.lastFailure()->detail.contains(a.controller.device));
    EXPECT_FALSE(a.session().state.OnLine);
    EXPECT_EQ(a.connectItemText(QStringLiteral("Retry Connection(&R)...")),
              QStringLiteral("Retry Connection(&R)..."));
    EXPECT_TRUE(a.deviceFree());
}

TEST(AppConnection, CancelOnThePortListSendsNothing)
{
    AppOnPty a;
    ASSERT_TRUE(a.startSilent());
    a.controller.controller.clearLogs();
    ASSERT_TRUE(a.clickConnectItem()); // the port list is cancelled
    ASSERT_TRUE(waitFor([&a] { return a.prompter.portLists.size() == 1; }));
    EXPECT_TRUE(a.controller.controller.receivedLines().isEmpty());
    EXPECT_EQ(a.failures(), 1);
    EXPECT_FALSE(a.session().state.OnLine);
}

// The port list itself: each port's name and device; Connect is the default button.
TEST(PortList, ShowsEachPortsDeviceAndTakesTheChosenOne)
{
    const QList<PortChoice> ports{
        {1, QStringLiteral("COM1"), QStringLiteral("/dev/ttyS0")},
        {3, QStringLiteral("COM3"), QStringLiteral("/dev/serial/by-id/usb-FTDI_x (/dev/ttyUSB0)")}};
    struct Case
    {
        const char *name;
        int row;        // the row clicked, -1 for none
        bool byConnect; // Connect clicked, else Esc
        int expected;
    };
    const Case cases[] = {
        {"current kept", -1, true, 3}, {"other row", 0, true, 1}, {"escape", 0, false, 0}};
    for (const Case &c : cases) {
        QtPrompter prompter;
        QStringList columns;
        bool connectIsDefault = false;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<frmPortSelect *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            auto *list = dialog->findChild<QTreeWidget *>(QStringLiteral("lstPort"));
            auto *connect = dialog->findChild<QPushButton *>(QStringLiteral("cmdConnect"));
            connectIsDefault = connect->isDefault();
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                columns << list->topLevelItem(i)->text(0) + " " + list->topLevelItem(i)->text(1);
            if (c.row >= 0) {
                const QRect r = list->visualItemRect(list->topLevelItem(c.row));
                QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
            }
            if (c.byConnect)
                QTest::mouseClick(connect, Qt::LeftButton);
            else
                QTest::keyClick(dialog, Qt::Key_Escape);
        });
        EXPECT_EQ(prompter.choosePort(ports, 3), c.expected) << c.name;
        EXPECT_TRUE(connectIsDefault) << c.name;
        EXPECT_EQ(columns, QStringList({"COM1 /dev/ttyS0",
                                        "COM3 /dev/serial/by-id/usb-FTDI_x (/dev/ttyUSB0)"}))
            << c.name;
    }
}

} // namespace
