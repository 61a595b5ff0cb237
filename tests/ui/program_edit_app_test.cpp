// The program edit window in the whole application on its simulated controller: its
// reference lists follow the parameters, and a taught position is an edit Undo takes back.
#include "application.h"
#include "core/controller.h"
#include "datafile/data_format.h"
#include "operation/session.h"
#include "parameter/param_registers.h"
#include "support/scripted_prompter.h"
#include "support/wait_for.h"
#include "ui/frmMain.h"
#include "ui/frmParameter.h"
#include "ui/frmPrgEdit.h"
#include "widget_driver.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

#include <functional>

using namespace klx;

namespace {

constexpr int kSpeed1Row = 4; // X and Y "Drive Speed 1" in the parameter table

Options simulatorOptions()
{
    Options o;
    o.simulator = QStringLiteral("QT850KW");
    return o;
}

struct EditorOnSimulator
{
    ScriptedPrompter prompter;
    Application app{simulatorOptions(), &prompter};
    Session &s = app.session();
    frmPrgEdit &editor = app.programEditWindow();

    // On line, the start-up upload done, the program editor opened with its button.
    void start()
    {
        ASSERT_TRUE(app.start());
        ASSERT_TRUE(waitFor([this] { return s.state.OnLine && !s.state.TransferActive; }, 60000));
        ui::click(mainControl<QPushButton>("cmdDsp(1)"));
        ASSERT_TRUE(waitFor([this] { return editor.isVisible(); }));
    }
    template <typename T> T *mainControl(const char *name)
    {
        return ui::child<T>(&app.mainWindow(), QLatin1String(name));
    }
    // The second line of the X speeds' list: "1:  10".
    QString xSpeed1Line()
    {
        return ui::child<QLabel>(&editor, QStringLiteral("Label10"))->text().split('\n').value(1);
    }
    bool idle() { return !s.state.TransferActive && s.poll.isPolling(); }
};

struct ParameterRoute
{
    const char *name;
    // Makes X Drive Speed 1 20 by the route.
    std::function<void(EditorOnSimulator &, QTemporaryDir &)> change;
};

void PrintTo(const ParameterRoute &r, std::ostream *os)
{
    *os << r.name;
}

class ReferenceLists : public ::testing::TestWithParam<ParameterRoute>
{};

TEST_P(ReferenceLists, FollowTheParametersWhileTheEditorIsOpen)
{
    EditorOnSimulator t;
    t.start();
    ASSERT_EQ(t.xSpeed1Line(), "1:  10") << "the controller's factory value";
    QTemporaryDir folder;
    GetParam().change(t, folder);
    ASSERT_TRUE(waitFor([&t] { return t.s.params.ParamTable[kSpeed1Row][AxisX] == 20; }, 60000));
    EXPECT_TRUE(waitFor([&t] { return t.xSpeed1Line() == "1:  20"; }))
        << t.xSpeed1Line().toStdString();
    EXPECT_TRUE(t.editor.isVisible());
}

const ParameterRoute kRoutes[] = {
    // On line the file is downloaded at once.
    {"FileOpenInTheEditor",
     [](EditorOnSimulator &t, QTemporaryDir &folder) {
         ParamSet params = t.s.params;
         params.ParamTable[kSpeed1Row][AxisX] = 20;
         const QString name = folder.filePath(QStringLiteral("speed20.qtd"));
         QFile file(name);
         ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         file.write(dataFileLines(params, t.s.program, t.s.state.ModelName,
                                  t.s.state.FirmwareVersion, QDateTime::currentDateTime())
                        .join(QStringLiteral("\r\n"))
                        .toLatin1() +
                    "\r\n");
         file.close();
         t.prompter.files = {name};
         ui::child<QAction>(&t.editor, QStringLiteral("menuFile(0)"))->trigger();
     }},
    {"UploadFromTheController",
     [](EditorOnSimulator &t, QTemporaryDir &) {
         // Two 16-bit registers to a 32-bit one, the odd one in its high half.
         const int reg16 = paramRowRegister(kSpeed1Row);
         klxsim::Controller &sim = *t.app.simulator();
         const quint32 both = sim.registerValue(klxsim::Axis::X, reg16 / 2);
         sim.setRegisterValue(klxsim::Axis::X, reg16 / 2,
                              reg16 % 2 ? (both & 0xFFFFu) | (20u << 16) : (both & ~0xFFFFu) | 20u);
         ui::child<QAction>(&t.app.mainWindow(), QStringLiteral("menuUpAll"))->trigger();
     }},
    {"ParameterWindowEntry",
     [](EditorOnSimulator &t, QTemporaryDir &) {
         ui::click(t.mainControl<QPushButton>("cmdDsp(0)"));
         QWidget *w = &t.app.parameterWindow();
         ASSERT_TRUE(waitFor([w] { return w->isVisible(); }));
         ui::child<QTabWidget>(w, "SSTab1")->setCurrentIndex(1);
         auto *box = ui::child<QLineEdit>(w, "txtParaXaxis(4)");
         ui::typeInto(box, "20");
         ui::key(box, Qt::Key_Return);
     }},
};

INSTANTIATE_TEST_SUITE_P(Routes, ReferenceLists, ::testing::ValuesIn(kRoutes),
                         [](const auto &info) { return std::string(info.param.name); });

// The X and Y cells of a register's row.
QStringList registerRow(const Session &s, int regNo)
{
    QStringList cells;
    for (int column = 1; column < s.program.columnCount(); ++column)
        cells << s.program.cell(regNo + 1, column);
    return cells;
}

TEST(PositionTeachUndo, UndoInTheEditorTakesTheTaughtRegisterBackOnTheController)
{
    EditorOnSimulator t;
    t.start();
    klxsim::Controller &sim = *t.app.simulator();
    // An older edit the teach must not hide: TIM 700 entered into register 3.
    ui::typeInto(ui::child<QLineEdit>(&t.editor, "txtReg"), "3");
    ui::key(ui::child<QLineEdit>(&t.editor, "txtReg"), Qt::Key_Return);
    ui::choose(ui::child<QComboBox>(&t.editor, "cmbSet(0)"), "TIM");
    ui::typeInto(ui::child<QLineEdit>(&t.editor, "txtData(0)"), "700");
    ui::click(ui::child<QPushButton>(&t.editor, "cmdEdit(0)"));
    ASSERT_TRUE(waitFor([&t] { return t.s.program.cell(4, 1) == "TIM" && t.idle(); }));
    const QStringList entered = registerRow(t.s, 3);
    const quint32 enteredOnController = sim.registerValue(klxsim::Axis::X, 3);

    auto *reg = t.mainControl<QLineEdit>("txtReg");
    ui::typeInto(reg, "3");
    auto *teach = t.mainControl<QPushButton>("cmdPosSet");
    EXPECT_TRUE(teach->toolTip().contains(QStringLiteral("REG"))) << "says what it writes";
    ui::click(teach);
    ASSERT_TRUE(waitFor([&t] { return t.s.program.cell(4, 1) == "ABS" && t.idle(); }));
    ASSERT_NE(sim.registerValue(klxsim::Axis::X, 3), enteredOnController);

    // The offscreen platform leaves the command list's closed popup the active window.
    QApplication::setActiveWindow(&t.editor);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&t.editor));
    t.editor.grid()->setFocus();
    auto *undo = t.editor.findChild<QAction *>(QStringLiteral("menuUndo"));
    ASSERT_TRUE(undo);
    // The editor takes the new edit into its history when it next draws.
    EXPECT_TRUE(waitFor([undo] { return undo->text() == "Undo ABS. Position Set(&U)"; }))
        << undo->text().toStdString();
    ui::key(t.editor.grid(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(waitFor([&] { return registerRow(t.s, 3) == entered && t.idle(); }))
        << registerRow(t.s, 3).join('|').toStdString();
    EXPECT_EQ(sim.registerValue(klxsim::Axis::X, 3), enteredOnController)
        << "the controller has the entered register back";
    EXPECT_TRUE(waitFor([undo] { return undo->text() == "Undo Enter(&U)"; }))
        << "the older edit is next: " << undo->text().toStdString();
}

} // namespace
