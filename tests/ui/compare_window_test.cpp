// File > Compare with Controller... in the whole application on its simulated controller:
// the differences in the compare window's table, and the File menu's new items.
#include "application.h"
#include "core/controller.h"
#include "operation/session.h"
#include "support/scripted_prompter.h"
#include "support/wait_for.h"
#include "ui/frmCompare.h"
#include "ui/frmMain.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QTableWidget>

using namespace klx;

namespace {

Options simulatorOptions()
{
    Options o;
    o.simulator = QStringLiteral("QT850KW");
    return o;
}

// Flattens the table into one string per row, its cells joined by '|', so a whole table can be
// checked in one comparison. An empty table gives an empty list. Every cell must hold an item,
// because item() is used without a check.
QStringList tableRows(const QTableWidget *t)
{
    QStringList rows;
    for (int r = 0; r < t->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < t->columnCount(); ++c)
            cells << t->item(r, c)->text();
        rows << cells.join('|');
    }
    return rows;
}

TEST(CompareWindow, ListsTheControllersDifferencesFromTheToolInItsTable)
{
    ScriptedPrompter prompter;
    Application app(simulatorOptions(), &prompter);
    ASSERT_TRUE(app.start());
    Session &s = app.session();
    // The compare reads the controller, so the test waits up to 60 s for the start-up connection
    // to be online and its transfer to have ended.
    ASSERT_TRUE(waitFor([&s] { return s.state.OnLine && !s.state.TransferActive; }, 60000));
    // 0x000001F4 is 500, while the tool's own Y value stays 10, so exactly one row should differ.
    app.simulator()->setRegisterValue(klxsim::Axis::Y, 0x73, 0x000001F4);
    // Queues the Yes that answers the prompt raised by the compare command.
    prompter.answers = {Answer::Yes};
    app.mainWindow().findChild<QAction *>(QStringLiteral("menuCompare"))->trigger();
    frmCompare &w = app.compareWindow();
    ASSERT_TRUE(waitFor([&w] { return w.isVisible(); }, 60000));
    auto *table = w.findChild<QTableWidget *>(QStringLiteral("tblCompare(0)"));
    ASSERT_NE(table, nullptr);
    // The row reads axis, name, the tool's value (10, under the "Tool" header checked next) and
    // the controller's value (500).
    EXPECT_EQ(tableRows(table), QStringList{"Y|Speed Multiplier|10|500"});
    EXPECT_EQ(table->horizontalHeaderItem(2)->text(), "Tool");
    EXPECT_EQ(w.findChild<QLabel *>(QStringLiteral("lblSummary"))->text(), "1 difference.");
    // Comparing only reports the difference; it does not copy the controller's value into the
    // tool's parameters.
    EXPECT_EQ(s.params.ParamTable[0][AxisY], 10) << "the tool keeps its own value";

    // Once more after the controller took the tool's value again: an empty table.
    app.simulator()->setRegisterValue(klxsim::Axis::Y, 0x73, 10);
    // Each compare uses up its answer, so a new Yes is queued.
    prompter.answers = {Answer::Yes};
    app.mainWindow().findChild<QAction *>(QStringLiteral("menuCompare"))->trigger();
    // The same table object is reused and only emptied, so the pointer taken earlier stays valid.
    ASSERT_TRUE(waitFor([table] { return table->rowCount() == 0; }, 60000));
    EXPECT_EQ(w.findChild<QLabel *>(QStringLiteral("lblSummary"))->text(),
              "No differences: the controller holds the same data.");
}

TEST(CompareWindow, TheFileMenuShowsTheStandardShortcutsAndTheVerifyOption)
{
    ScriptedPrompter prompter;
    Application app(simulatorOptions(), &prompter);
    auto action = [&app](const char *name) {
        return app.mainWindow().findChild<QAction *>(QLatin1String(name));
    };
    EXPECT_EQ(action("menuOpen")->shortcut(), QKeySequence(QKeySequence::Open));
    EXPECT_EQ(action("menuSave")->shortcut(), QKeySequence(QKeySequence::Save));
    EXPECT_EQ(action("menuExit")->shortcut(), QKeySequence(QKeySequence::Quit));
    QAction *verify = action("menuVerify");
    ASSERT_TRUE(verify->isCheckable());
    EXPECT_FALSE(verify->isChecked());
    verify->trigger();
    EXPECT_TRUE(waitFor([&app] { return app.session().main.menuVerify.checked; }));
    EXPECT_TRUE(waitFor([verify] { return verify->isChecked(); }));
}

} // namespace
