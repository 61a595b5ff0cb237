// The dry run window opened from the program editor: its pictures lead back to the grid,
// and the controller hears nothing of it.
#include "operation/prg_edit_window.h"
#include "sim_session.h"
#include "ui/dry_run_path_view.h"
#include "ui/dry_run_time_view.h"
#include "ui/frmDryRun.h"
#include "ui/frmPrgEdit.h"
#include "widget_driver.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

using namespace klx;

namespace {

class FrmDryRunTest : public ::testing::Test, public SimSession
{
protected:
    frmPrgEdit editor{s};
    frmDryRun dryRun{s};

    void SetUp() override
    {
        goOnline();
        PrgEditShow(s);
        ASSERT_TRUE(waitFor([this] { return editor.isVisible(); }));
        // Default parameters: 100 pulses/s at drive speed 1, one pulse a unit. X takes Y
        // along by Both (3 s for X, 2 s for Y), then comes back alone (3 s).
        put(AxisX, 0, {"INC", "300", "1", "0", "0", "1"});
        put(AxisY, 0, {"INC", "200", "1", "0", "0"});
        put(AxisX, 1, {"INC", "-300", "1", "0", "0", "0"});
        put(AxisX, 2, {"END"});
    }
    void put(Axis axis, int regNo, const QStringList &texts)
    {
        RegisterFields f;
        for (int i = 0; i < texts.size(); ++i)
            f[i] = texts.at(i);
        s.program.setRegisterFields(axis, regNo, f);
    }
    void open()
    {
        ui::child<QAction>(&editor, QStringLiteral("menuDryRun"))->trigger();
        ASSERT_TRUE(waitFor([this] { return dryRun.isVisible(); }));
    }
    QStringList report()
    {
        QStringList lines;
        auto *list = ui::child<QListWidget>(&dryRun, QStringLiteral("lstReport"));
        for (int i = 0; i < list->count(); ++i)
            lines << list->item(i)->text();
        return lines;
    }
};

TEST_F(FrmDryRunTest, OpensFromTheEditorAndRunsWithoutTheController)
{
    const QStringList before = commands();
    open();
    // Both axes have a command at register 0; Y's INC runs on into its empty register 1.
    EXPECT_EQ(report().first(), "Total time: 6.003 s");
    ui::child<QCheckBox>(&dryRun, QStringLiteral("chkAxis(1)"))->click();
    ui::click(ui::child<QPushButton>(&dryRun, QStringLiteral("cmdRun")));
    EXPECT_EQ(report(), (QStringList{"Total time: 6.003 s", "Registers executed: X 3, Y 0",
                                     "No problems found."}));
    EXPECT_EQ(commands(), before);
}

TEST_F(FrmDryRunTest, ClicksOnThePicturesSelectTheRegister)
{
    open();
    ui::child<QCheckBox>(&dryRun, QStringLiteral("chkAxis(1)"))->click();
    ui::click(ui::child<QPushButton>(&dryRun, QStringLiteral("cmdRun")));
    // Half way back along register 1: X at 150, Y at 200.
    DryRunPathView *path = dryRun.pathView();
    QTest::mouseClick(path, Qt::LeftButton, {}, path->toWidget({150, 200}).toPoint());
    ui::settle();
    EXPECT_EQ(s.prgEdit.MSFlexGrid1.Row, 2);
    EXPECT_EQ(s.prgEdit.mEditRegNo, 1);
    EXPECT_EQ(editor.grid()->currentIndex().row(), 1); // the view has no header row

    // One second in, register 0 is moving.
    DryRunTimeView *time = dryRun.timeView();
    QTest::mouseClick(time, Qt::LeftButton, {}, time->toWidget(1000, 100).toPoint());
    ui::settle();
    EXPECT_EQ(s.prgEdit.MSFlexGrid1.Row, 1);
    EXPECT_EQ(s.prgEdit.mEditRegNo, 0);
}

} // namespace
