// File > Save through the desktop's real file dialog and message boxes.
#include "core/settings.h"
#include "operation/file_menu.h"
#include "operation/session.h"
#include "support/qt_print.h"
#include "support/wait_for.h"
#include "ui/qt_prompter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <deque>

using namespace klx;

namespace {

// Plays the operator at the dialogs: types the next file name into each file dialog and
// presses Save; dismisses every message box, noting its text.
class Operator
{
public:
    std::deque<QString> names;
    QStringList boxes;

    Operator()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { act(); });
        timer_.start(20);
    }

private:
    void act()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            boxes.append(box->text());
            click(box->buttons().constLast());
        } else if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
            if (names.empty()) {
                click(buttons->button(QDialogButtonBox::Cancel));
                return;
            }
            dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(names.front());
            names.pop_front();
            click(buttons->button(QDialogButtonBox::Save));
        }
    }
    // Clicked once this timer call has returned: the click may open a box of its own, and a
    // timer does not fire again inside its own call.
    void click(QAbstractButton *button)
    {
        timer_.stop();
        QTimer::singleShot(0, button, [this, button] {
            timer_.start();
            QTest::mouseClick(button, Qt::LeftButton);
        });
    }
    QTimer timer_;
};

TEST(DataFileDialog, SaveIntoAFolderThatDoesNotExistIsRefusedInTheDialog)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("start"));
    QDir(dir.path()).mkpath(QStringLiteral("other"));
    Settings settings(dir.filePath(QStringLiteral("settings.ini")));
    QtPrompter prompter;
    Session s(prompter, settings);
    s.state.ModelName = QStringLiteral("QT850KW");
    s.state.DefDataDir = dir.filePath(QStringLiteral("start"));
    const QString missing = dir.filePath(QStringLiteral("missing"));
    const QString other = dir.filePath(QStringLiteral("other"));
    Operator op;
    op.names = {missing + QStringLiteral("/a.qtd"), other + QStringLiteral("/a.qtd")};

    EXPECT_TRUE(WriteDataFile(s));
    // One message, in the dialog, naming the folder; then the dialog took the other name.
    ASSERT_EQ(op.boxes.size(), 1) << op.boxes.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(op.boxes[0].contains(QDir::toNativeSeparators(missing)))
        << op.boxes[0].toStdString();
    EXPECT_TRUE(op.names.empty());
    EXPECT_TRUE(QFileInfo::exists(other + QStringLiteral("/a.qtd")));
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_EQ(QDir(s.state.DefDataDir), QDir(other));
}

TEST(DataFileDialog, CancelAfterTheRefusalLeavesTheDataFolderAlone)
{
    QTemporaryDir dir;
    Settings settings(dir.filePath(QStringLiteral("settings.ini")));
    QtPrompter prompter;
    Session s(prompter, settings);
    s.state.ModelName = QStringLiteral("QT850KW");
    s.state.DefDataDir = dir.path();
    Operator op;
    op.names = {dir.filePath(QStringLiteral("missing/a.qtd"))}; // then Cancel

    EXPECT_FALSE(WriteDataFile(s));
    EXPECT_EQ(op.boxes.size(), 1) << op.boxes.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(s.state.DefDataDir, dir.path());
    EXPECT_EQ(settings.get(Settings::kSection1, QStringLiteral("DefDataDir")), QString());
}

} // namespace
