// The whole application on its built-in simulated controller, opening a data file while on
// line: File > Open downloads at once, the ways from the desktop (klx FILE, a drop, a recent
// file) ask first, and every download is read back when Verify after Download is on.
#include "application.h"
#include "core/controller.h"
#include "menu_click.h"
#include "operation/file_menu.h"
#include "operation/session.h"
#include "support/scripted_prompter.h"
#include "support/wait_for.h"
#include "ui/frmMain.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>

using namespace klx;

namespace {

bool isWrite(const QString &line)
{
    return line.startsWith(QLatin1String("IXS")) || line.startsWith(QLatin1String("IHS"));
}

bool isRead(const QString &line)
{
    return line.startsWith(QLatin1String("IXR")) || line.startsWith(QLatin1String("IHR"));
}

// The register writes the controller received, and whether registers were read after them.
int writes(const QStringList &lines)
{
    return int(std::count_if(lines.begin(), lines.end(), isWrite));
}

bool readBackAfterWrites(const QStringList &lines)
{
    const auto lastWrite = std::find_if(lines.rbegin(), lines.rend(), isWrite);
    return lastWrite != lines.rend() && std::any_of(lines.rbegin(), lastWrite, isRead);
}

// Notes how many register writes had reached the controller when each box was asked.
class WirePrompter : public ScriptedPrompter
{
public:
    klxsim::Controller *sim = nullptr;
    QList<int> writesAtBox;

    Answer message(const MessageBox &box) override
    {
        writesAtBox.append(sim ? writes(sim->receivedLines()) : -1);
        return ScriptedPrompter::message(box);
    }
};

Options simulatorOptions()
{
    Options o;
    o.simulator = QStringLiteral("QT850KW");
    return o;
}

const QString kFileCommand = QStringLiteral("END");

struct AppWithDataFile
{
    WirePrompter prompter;
    Application app{simulatorOptions(), &prompter};
    Session &s = app.session();
    klxsim::Controller &sim = *app.simulator();
    QTemporaryDir dir;
    QString file = dir.path() + QStringLiteral("/machine.qtd");
    QString before; // register 0's command in the tool before the file is read

    // On line, with a data file whose register 0 differs from the tool's and the
    // controller's; the file is the first recent file.
    bool start()
    {
        prompter.sim = &sim;
        if (!app.start() || !waitFor([this] { return s.state.OnLine && !s.state.TransferActive; }))
            return false;
        before = s.program.cell(1, 1);
        s.program.setCell(1, 1, kFileCommand);
        const bool written = WriteDataFileTo(s, file);
        s.program.setCell(1, 1, before);
        sim.clearLogs();
        prompter.shown.clear();
        prompter.writesAtBox.clear();
        return written && before != kFileCommand;
    }

    bool click(const char *menu, const char *item)
    {
        return clickMenuItem(app.mainWindow(), menu, item);
    }

    void drop()
    {
        frmMain &w = app.mainWindow();
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(file)});
        const QPointF inside(w.width() / 2.0, w.height() / 2.0);
        QDragEnterEvent enter(inside.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(&w, &enter);
        QDropEvent event(inside, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &event);
    }

    // The position of the download question among the boxes; -1 when none was asked.
    int questionIndex() const
    {
        for (int i = 0; i < prompter.shown.size(); ++i)
            if (prompter.shown[i].text.contains(QLatin1String("into the controller?")))
                return i;
        return -1;
    }
    const MessageBox *question() const
    {
        const int i = questionIndex();
        return i < 0 ? nullptr : &prompter.shown[i];
    }

    bool settled()
    {
        return waitFor([this] { return !s.state.TransferActive && !s.progBar.frmProgBar.visible; },
                       60000);
    }
};

enum class Way
{
    CommandLine, // klx FILE, as the desktop's double-click on a .qtd file runs it
    Drop,
    Recent
};

struct DesktopCase
{
    const char *name;
    Way way;
    Answer answer;
};

void openFrom(AppWithDataFile &a, Way way)
{
    switch (way) {
    case Way::CommandLine:
        a.app.openDataFile(a.file);
        break;
    case Way::Drop:
        a.drop();
        break;
    case Way::Recent:
        ASSERT_TRUE(a.click("menuFile", "menuRecent(0)"));
        break;
    }
    ASSERT_TRUE(waitFor([&a] { return a.question() != nullptr; }, 10000))
        << "no question before the download";
}

class AppDesktopFile : public ::testing::TestWithParam<DesktopCase>
{};

TEST_P(AppDesktopFile, AsksNamingTheFileBeforeAnythingIsWritten)
{
    const DesktopCase &c = GetParam();
    AppWithDataFile a;
    ASSERT_TRUE(a.start());
    a.prompter.answers = {c.answer};
    ASSERT_NO_FATAL_FAILURE(openFrom(a, c.way));
    ASSERT_TRUE(a.settled());
    const MessageBox &q = *a.question();
    EXPECT_TRUE(q.text.contains(a.file)) << q.text.toStdString();
    EXPECT_TRUE(q.text.contains(QLatin1String("programs and parameters replace")));
    EXPECT_EQ(q.buttons, Buttons::OkCancel);
    EXPECT_EQ(q.defaultButton, 1) << "Cancel is the default";
    EXPECT_EQ(a.prompter.writesAtBox.value(a.questionIndex()), 0) << "written before the answer";
    if (c.answer == Answer::Ok) {
        EXPECT_GT(writes(a.sim.receivedLines()), 42);
        EXPECT_EQ(a.s.program.cell(1, 1), kFileCommand);
    } else {
        EXPECT_EQ(writes(a.sim.receivedLines()), 0);
        EXPECT_EQ(a.s.program.cell(1, 1), a.before) << "Cancel leaves the tool as it was";
    }
    EXPECT_TRUE(a.s.state.OnLine);
}

INSTANTIATE_TEST_SUITE_P(
    Way, AppDesktopFile,
    ::testing::Values(DesktopCase{"CommandLineOk", Way::CommandLine, Answer::Ok},
                      DesktopCase{"CommandLineCancel", Way::CommandLine, Answer::Cancel},
                      DesktopCase{"DropOk", Way::Drop, Answer::Ok},
                      DesktopCase{"DropCancel", Way::Drop, Answer::Cancel},
                      DesktopCase{"RecentOk", Way::Recent, Answer::Ok},
                      DesktopCase{"RecentCancel", Way::Recent, Answer::Cancel}),
    [](const auto &info) { return std::string(info.param.name); });

// Off line there is nothing to overwrite: the file is loaded without a question.
TEST(AppDataFile, OffLineTheDesktopWaysOnlyLoadTheFile)
{
    AppWithDataFile a;
    ASSERT_TRUE(a.start());
    ASSERT_TRUE(a.click("menuOption", "menuConnect")); // Disconnect
    ASSERT_TRUE(waitFor([&a] { return !a.s.state.OnLine; }));
    a.sim.clearLogs();
    a.app.openDataFile(a.file);
    EXPECT_EQ(a.question(), nullptr);
    EXPECT_EQ(a.s.program.cell(1, 1), kFileCommand);
    EXPECT_TRUE(a.sim.receivedLines().isEmpty());
}

struct VerifyCase
{
    const char *name;
    bool verify;
    bool byMenuOpen; // File > Open (as the Parts give it), else a drop answered OK
};

class AppDataFileVerify : public ::testing::TestWithParam<VerifyCase>
{};

TEST_P(AppDataFileVerify, TheDownloadIsReadBackWhenTheSettingIsOn)
{
    const VerifyCase &c = GetParam();
    AppWithDataFile a;
    ASSERT_TRUE(a.start());
    if (a.s.main.menuVerify.checked != c.verify) { // the setting is kept between runs
        ASSERT_TRUE(a.click("menuFile", "menuVerify"));
    }
    ASSERT_TRUE(waitFor([&a, &c] { return a.s.main.menuVerify.checked == c.verify; }));
    if (c.byMenuOpen) {
        a.prompter.files = {a.file};
        ASSERT_TRUE(a.click("menuFile", "menuOpen"));
        ASSERT_TRUE(waitFor([&a] { return writes(a.sim.receivedLines()) > 0; }, 10000));
    } else {
        a.prompter.answers = {Answer::Ok};
        ASSERT_NO_FATAL_FAILURE(openFrom(a, Way::Drop));
    }
    ASSERT_TRUE(a.settled());
    if (c.verify) {
        ASSERT_TRUE(waitFor([&a] { return a.s.compare.windowVisible; }, 60000));
    }
    const QStringList lines = a.sim.receivedLines();
    EXPECT_GT(writes(lines), 42);
    EXPECT_EQ(readBackAfterWrites(lines), c.verify);
    EXPECT_EQ(a.s.compare.windowVisible, c.verify);
    if (c.verify) {
        EXPECT_TRUE(a.s.compare.rows.isEmpty()) << a.s.compare.summary.toStdString();
    }
    if (c.byMenuOpen) {
        EXPECT_EQ(a.question(), nullptr) << "File > Open downloads without a question";
    }
    EXPECT_EQ(a.s.program.cell(1, 1), kFileCommand);
}

INSTANTIATE_TEST_SUITE_P(Setting, AppDataFileVerify,
                         ::testing::Values(VerifyCase{"MenuOpenVerified", true, true},
                                           VerifyCase{"MenuOpenNotVerified", false, true},
                                           VerifyCase{"DropVerified", true, false},
                                           VerifyCase{"DropNotVerified", false, false}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
