// The whole application with its real message boxes: a box raised while the operator works
// in a working window belongs to that window, and the operator is back there after OK.
#include "application.h"
#include "support/wait_for.h"
#include "ui/frmMain.h"
#include "ui/frmParameter.h"
#include "ui/frmPrgEdit.h"
#include "widget_driver.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>

#include <functional>

using namespace klx;

namespace {

// One window in which a message is raised, with the main-window button that shows it.
struct RaisedIn
{
    const char *name;
    const char *button; // the main window's button that opens the window
    std::function<QWidget *(Application &)> window;
    // Puts the focus into the window's entry and types what raises a message.
    std::function<QLineEdit *(QWidget *)> provoke;
};

void PrintTo(const RaisedIn &c, std::ostream *os)
{
    *os << c.name;
}

class AppMessages : public ::testing::TestWithParam<RaisedIn>
{};

TEST_P(AppMessages, BoxBelongsToTheWindowThatRaisedItAndTheFocusReturnsThere)
{
    Options o;
    o.simulator = QStringLiteral("QT850KW");
    Application app(o);
    ASSERT_TRUE(app.start());
    // The window object is fetched before it is shown so the waits and the final checks can refer
    // to it.
    QWidget *window = GetParam().window(app);
    ui::click(app.mainWindow().findChild<QPushButton *>(QLatin1String(GetParam().button)));
    ASSERT_TRUE(waitFor([window] { return window->isVisible(); }));
    // Made active so the closing check compares against the window the operator was working in.
    window->activateWindow();
    ASSERT_TRUE(waitFor([window] { return QApplication::activeWindow() == window; }));

    QString owner;
    QString text;
    QTimer answer;
    // Every 20 ms looks for a modal QMessageBox; the first one found records its text and the
    // object name of its parent's top-level window, then is answered with its first button. Once
    // text is set, later boxes are left alone.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !text.isEmpty())
            return;
        text = box->text();
        // A box without a parent leaves owner empty, which cannot match the window's name.
        owner = box->parentWidget() ? box->parentWidget()->window()->objectName() : QString();
        QTest::mouseClick(box->buttons().constFirst(), Qt::LeftButton);
    });
    // Started before provoking, so it is already firing if the box opens its own event loop inside
    // provoke.
    answer.start(20);
    QLineEdit *entry = GetParam().provoke(window);
    ASSERT_TRUE(waitFor([&text] { return !text.isEmpty(); }));
    EXPECT_EQ(owner, window->objectName()) << text.toStdString();
    EXPECT_TRUE(waitFor([window] { return QApplication::activeWindow() == window; }))
        << "active: "
        << (QApplication::activeWindow() ? qPrintable(QApplication::activeWindow()->objectName())
                                         : "none");
    EXPECT_TRUE(waitFor([entry] { return entry->hasFocus(); }));
}

const RaisedIn kWindows[] = {
    {"ParameterOutOfLimits", "cmdDsp(0)",
     [](Application &a) -> QWidget * { return &a.parameterWindow(); },
     [](QWidget *w) {
         // The second tab holds the entry, so it is selected first; Tab then moves the focus out
         // of the entry after typing.
         ui::child<QTabWidget>(w, "SSTab1")->setCurrentIndex(1);
         auto *box = ui::child<QLineEdit>(w, "txtParaXaxis(7)");
         ui::typeInto(box, "8001");
         QTest::keyClick(box, Qt::Key_Tab);
         return box;
     }},
    {"ProgramRegisterOutOfRange", "cmdDsp(1)",
     [](Application &a) -> QWidget * { return &a.programEditWindow(); },
     [](QWidget *w) {
         auto *box = ui::child<QLineEdit>(w, "txtReg");
         // Typing alone raises the message here; no Tab follows.
         ui::typeInto(box, "99");
         return box;
     }},
};

INSTANTIATE_TEST_SUITE_P(Windows, AppMessages, ::testing::ValuesIn(kWindows),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
