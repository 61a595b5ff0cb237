// The whole application on its built-in simulated controller, as the operator meets it while
// a transfer runs: the progress window must still take the Cancel click.
#include "application.h"
#include "core/controller.h"
#include "operation/session.h"
#include "support/scripted_prompter.h"
#include "support/wait_for.h"
#include "ui/frmMain.h"
#include "ui/frmProgBar.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QTest>

#include <functional>

using namespace klx;

namespace {

Options simulatorOptions()
{
    Options o;
    o.simulator = QStringLiteral("QT850KW");
    return o;
}

// Register reads and writes the controller received ("IXR", "IHR", "IXS", "IHS").
int registerCommands(klxsim::Controller &sim)
{
    int n = 0;
    for (const QString &line : sim.receivedLines())
        n += line.startsWith(QLatin1String("IX")) || line.startsWith(QLatin1String("IH"));
    return n;
}

struct AppOnSimulator
{
    ScriptedPrompter prompter;
    Application app{simulatorOptions(), &prompter};
    Session &s = app.session();
    QPushButton *cancel =
        app.progressWindow().findChild<QPushButton *>(QStringLiteral("cmdCancel"));

    // Clicks the progress window's real Cancel button once the bar has advanced `steps`
    // registers; remembers how many register commands had gone out by then.
    int sentAtClick = -1;
    bool enabledAtClick = false;
    void cancelAfter(int steps)
    {
        QObject::connect(&s.views, &ViewNotifier::changed, &app, [this, steps] {
            if (sentAtClick >= 0 || !s.progBar.frmProgBar.visible || s.progBar.value < steps)
                return;
            sentAtClick = registerCommands(*app.simulator());
            enabledAtClick = cancel->isEnabled();
            QTest::mouseClick(cancel, Qt::LeftButton);
        });
    }
    void trigger(const char *action)
    {
        app.mainWindow().findChild<QAction *>(QLatin1String(action))->trigger();
    }
};

// One full transfer of both axes is 28 + 128 register reads or 42 + 128 writes; the clicks
// come after a few registers, so a transfer that ran on would send well over a hundred more.
TEST(AppTransfer, CancelOnTheProgressWindowStopsTheStartUpUploadAtOnce)
{
    AppOnSimulator a;
    a.cancelAfter(5);
    ASSERT_TRUE(a.app.start());
    ASSERT_GE(a.sentAtClick, 0) << "the start-up upload never showed its progress";
    EXPECT_TRUE(a.enabledAtClick);
    EXPECT_LE(registerCommands(*a.app.simulator()), a.sentAtClick + 1);
    EXPECT_TRUE(waitFor([&a] { return !a.app.progressWindow().isVisible(); }));
    EXPECT_TRUE(a.app.mainWindow().isVisible());
    EXPECT_TRUE(a.app.mainWindow().centralWidget()->isEnabled());
}

struct MenuTransfer
{
    const char *action;
    const char *name;
};

class AppMenuTransfer : public ::testing::TestWithParam<MenuTransfer>
{};

TEST_P(AppMenuTransfer, CancelOnTheProgressWindowStopsItWithinTheCurrentExchange)
{
    AppOnSimulator a;
    ASSERT_TRUE(a.app.start());
    ASSERT_TRUE(waitFor([&a] { return a.s.state.OnLine && !a.s.state.TransferActive; }));
    a.app.simulator()->clearLogs();
    a.cancelAfter(5);
    a.trigger(GetParam().action);
    ASSERT_TRUE(waitFor([&a] { return a.sentAtClick >= 0; }, 60000));
    ASSERT_TRUE(
        waitFor([&a] { return !a.s.state.TransferActive && !a.s.progBar.frmProgBar.visible; }));
    EXPECT_TRUE(a.enabledAtClick);
    EXPECT_LE(registerCommands(*a.app.simulator()), a.sentAtClick + 1);
    // The windows take input again and polling goes on.
    EXPECT_TRUE(a.app.mainWindow().centralWidget()->isEnabled());
    a.app.simulator()->clearLogs();
    EXPECT_TRUE(waitFor([&a] { return a.app.simulator()->receivedLines().contains("POS"); }));
}

INSTANTIATE_TEST_SUITE_P(Menu, AppMenuTransfer,
                         ::testing::Values(MenuTransfer{"menuUpAll", "UploadAll"},
                                           MenuTransfer{"menuDownAll", "DownloadAll"}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
