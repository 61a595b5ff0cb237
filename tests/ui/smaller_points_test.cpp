// Small things an operator meets: the compare question's buttons say what they do, the
// one-axis dry run speaks of X alone and keeps its numbers inside, and every menu item has
// its own mnemonic.
#include "application.h"
#include "operation/prg_edit_window.h"
#include "operation/session.h"
#include "sim_session.h"
#include "sim_window.h"
#include "support/wait_for.h"
#include "ui/dry_run_time_view.h"
#include "ui/frmCompare.h"
#include "ui/frmDryRun.h"
#include "ui/frmMain.h"
#include "ui/frmPrgEdit.h"
#include "widget_driver.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

using namespace klx;

namespace {

TEST(CompareQuestion, ItsButtonsNameTheSourcesAndTheToolButtonComparesTheTool)
{
    // Runs the whole application against its in-process simulator of the QT850KW model.
    Options o;
    o.simulator = QStringLiteral("QT850KW");
    Application app(o);
    ASSERT_TRUE(app.start());
    Session &s = app.session();
    // Waits up to 60000 ms for the start-up connection and any transfer to finish, so the compare
    // menu acts on a settled session.
    ASSERT_TRUE(waitFor([&s] { return s.state.OnLine && !s.state.TransferActive; }, 60000));
    QStringList captions;
    QTimer answer;
    // Checks every 20 ms for a message box as the active modal widget; the non-empty captions
    // guard makes it act on the first box only, recording every caption and clicking the one that
    // mentions "Tool".
    QObject::connect(&answer, &QTimer::timeout, [&captions] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !captions.isEmpty())
            return;
        QAbstractButton *tool = nullptr;
        for (QAbstractButton *b : box->buttons()) {
            captions << b->text();
            if (b->text().contains(QStringLiteral("Tool")))
                tool = b;
        }
        if (tool)
            QTest::mouseClick(tool, Qt::LeftButton);
    });
    answer.start(20);
    app.mainWindow().findChild<QAction *>(QStringLiteral("menuCompare"))->trigger();
    ASSERT_TRUE(waitFor([&captions] { return !captions.isEmpty(); }));
    // Sorting makes the check independent of the box's button order; "&Tool" sorts before "a Data"
    // because '&' comes before 'a'.
    captions.sort();
    EXPECT_EQ(captions,
              (QStringList{"Cancel", "Compare with &Tool's Data", "Compare with a Data &File..."}));
    // The compare window coming up without a file dialog shows that the Tool button chose the
    // tool's data.
    EXPECT_TRUE(waitFor([&app] { return app.compareWindow().isVisible(); }, 60000))
        << "the tool's data compared, no file asked for";
}

// SimSession is built before the members, so editor and dryRun get a session that already has its
// working windows attached and the QT830K model applied.
class OneAxisDryRun : public ::testing::Test, public SimSession
{
protected:
    OneAxisDryRun() : SimSession(klxsim::Model::QT830K) {}
    frmPrgEdit editor{s};
    frmDryRun dryRun{s};
};

// A program that ends at once: its time scale ends at 0.001 s, on the right edge.
TEST_F(OneAxisDryRun, ReportsXOnlyAndItsTimeScaleStaysInside)
{
    // Register 0 of X holds only an END command, so the dry run executes one register.
    RegisterFields end;
    end[FieldCommand] = QStringLiteral("END");
    s.program.setRegisterFields(AxisX, 0, end);
    PrgEditShow(s);
    ASSERT_TRUE(waitFor([this] { return editor.isVisible(); }));
    ui::child<QAction>(&editor, QStringLiteral("menuDryRun"))->trigger();
    ASSERT_TRUE(waitFor([this] { return dryRun.isVisible() && s.dryRun.hasResult; }));
    // Lets queued handlers run before the report and the time scale are read.
    ui::settle();
    auto *list = ui::child<QListWidget>(&dryRun, QStringLiteral("lstReport"));
    QStringList report;
    for (int i = 0; i < list->count(); ++i)
        report << list->item(i)->text();
    EXPECT_EQ(report, (QStringList{"Total time: 0.001 s", "Registers executed: X 1",
                                   "No problems found."}));
    auto *time = ui::child<DryRunTimeView>(&dryRun, QStringLiteral("picTime"));
    const QFontMetricsF metrics(time->font());
    bool lastTick = false;
    // Each drawn text must lie inside the view and be no wider than its box, with 0.01 allowed for
    // rounding; a "Y" label would mean a second axis was drawn.
    for (const DrawnText &t : time->texts()) {
        lastTick = lastTick || t.text == QLatin1String("0.001");
        EXPECT_TRUE(QRectF(time->rect()).contains(t.box)) << t.text.toStdString();
        EXPECT_LE(metrics.horizontalAdvance(t.text), t.box.width() + 0.01);
        EXPECT_NE(t.text, QLatin1String("Y"));
    }
    EXPECT_TRUE(lastTick);
}

// The mnemonics of a menu's items (the letter after "&"), in order; '\0' for none.
QList<QChar> mnemonics(const QList<QAction *> &actions)
{
    QList<QChar> out;
    for (const QAction *a : actions) {
        // Separators and hidden items are skipped, so positions in the result need not match
        // positions in the action list.
        if (a->isSeparator() || !a->isVisible())
            continue;
        // "&&" is a literal ampersand and is dropped first: "Load && &Run" becomes "Load  &Run",
        // whose mnemonic is R.
        const QString text = QString(a->text()).replace(QStringLiteral("&&"), QString());
        const qsizetype at = text.indexOf(QLatin1Char('&'));
        // Uppercased so "&f" and "&F" count as the same letter; a trailing "&" gives the null
        // QChar.
        out << (at >= 0 && at + 1 < text.size() ? text.at(at + 1).toUpper() : QChar());
    }
    return out;
}

// Every menu bar and menu of the window: its items' mnemonics differ, and the items named
// have one.
void expectMnemonics(QMainWindow *w, const QStringList &needOne)
{
    // The menu bar's top-level items form one group and each QMenu's items another, so letters are
    // compared only within one menu.
    QList<QList<QAction *>> menus{w->menuBar()->actions()};
    for (QMenu *m : w->findChildren<QMenu *>())
        menus << m->actions();
    for (const QList<QAction *> &actions : menus) {
        QList<QChar> seen;
        for (QChar c : mnemonics(actions)) {
            // Items without a mnemonic cannot clash with each other.
            if (c.isNull())
                continue;
            EXPECT_FALSE(seen.contains(c))
                << w->objectName().toStdString() << ": &" << QString(c).toStdString() << " twice";
            seen << c;
        }
    }
    for (const QString &name : needOne) {
        const QAction *a = w->findChild<QAction *>(name);
        ASSERT_TRUE(a) << name.toStdString();
        // For a hidden item the list is empty and value(0) gives the null QChar, so the check
        // fails.
        EXPECT_FALSE(mnemonics({const_cast<QAction *>(a)}).value(0).isNull())
            << name.toStdString() << ": " << a->text().toStdString();
    }
}

TEST(Menus, ItemsAddedToTheMenusHaveTheirOwnMnemonics)
{
    SimWindow main;
    expectMnemonics(main.w.get(), {"menuPlot", "menuCommunication", "menuCompare", "menuVerify",
                                   "menuOpen", "menuSave", "menuExit", "menuVersion"});
    // The program editor gets its own session on the default QT850KW model.
    SimSession session;
    frmPrgEdit editor(session.s);
    expectMnemonics(&editor, {"menuUndo", "menuRedo", "menuDryRun", "menuFile(0)", "menuFile(1)"});
}

} // namespace
