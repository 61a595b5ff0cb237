// The close request of the main window and the version window's texts.
#include "operation/shutdown.h"

#include "operation/apply_model.h"
#include "operation/connection.h"
#include "support/link_fixture.h"
#include "support/sim_fixture.h"

#include <gtest/gtest.h>

namespace {

// The text of the save question a close asks while changes are unsaved.
const QString kSave = QStringLiteral("Do you need to save this data?");

// With nothing changed, the close goes ahead without any box. It stores the register box text 21
// in the settings under the QT850 main-data group.
TEST(Shutdown, NothingChangedClosesAndKeepsTheChoices)
{
    LinkFixture f;
    f.s.state.ModelName = QStringLiteral("QT850KW");
    f.s.state.MainDataModel = QStringLiteral("QT850");
    f.s.main.txtReg.text = QStringLiteral("21");
    EXPECT_TRUE(klx::CloseRequest(f.s));
    EXPECT_TRUE(f.prompter.shown.isEmpty());
    EXPECT_EQ(f.settings.get(QStringLiteral("QT850\\MainData"), QStringLiteral("RegNO.")),
              QStringLiteral("21"));
}

// One answer to the save question, the save-target choices the prompter returns in order, and
// whether the close should go ahead.
struct Answered
{
    const char *name;
    klx::Answer answer;
    std::deque<int> targets;
    bool closes;
};

// Lets gtest print a case by its name.
void PrintTo(const Answered &a, std::ostream *os)
{
    *os << a.name;
}

class UnsavedChanges : public ::testing::TestWithParam<Answered>
{};

// Port 1 is unassigned, so a download cannot connect. Only No closes; Cancel, target 2, and target
// 1 with its file dialog cancelled all keep the window open. The question is a system-modal
// Yes/No/Cancel box with default button 2, and the changed flag stays set whatever the answer.
TEST_P(UnsavedChanges, AskFirst)
{
    LinkFixture f;
    f.s.link.ports().unassign(1); // no controller: a download cannot connect
    f.s.program.PrgChanged[0] = true;
    f.prompter.answers.push_back(GetParam().answer);
    f.prompter.saveTargets = GetParam().targets;
    EXPECT_EQ(klx::CloseRequest(f.s), GetParam().closes);
    ASSERT_FALSE(f.prompter.shown.isEmpty());
    const klx::MessageBox &box = f.prompter.shown[0];
    EXPECT_EQ(box.text, kSave);
    EXPECT_EQ(box.buttons, klx::Buttons::YesNoCancel);
    EXPECT_EQ(box.icon, klx::Icon::Question);
    EXPECT_EQ(box.defaultButton, 2);
    EXPECT_TRUE(box.systemModal);
    EXPECT_TRUE(f.s.program.PrgChanged[0]); // a failed save keeps them, so it asks again
}

INSTANTIATE_TEST_SUITE_P(
    Answers, UnsavedChanges,
    ::testing::Values(Answered{"No", klx::Answer::No, {}, true},
                      Answered{"Cancel", klx::Answer::Cancel, {}, false},
                      Answered{"YesThenCancel", klx::Answer::Yes, {2}, false},
                      Answered{"YesThenFileDialogCancelled", klx::Answer::Yes, {1}, false}),
    [](const auto &info) { return std::string(info.param.name); });

// Three closes with no controller, none of which ends the application. The first closes the target
// window (-1), so the stored choice 0, Download, is used and fails with the open error. The second
// picks 1, File, and keeps it. The third closes the window again and falls back to File, which
// makes the second file request.
TEST(Shutdown, ChoiceWindowClosedMeansTheLastChoiceAndDownloadNeedsAConnection)
{
    LinkFixture f;
    f.s.link.ports().unassign(1);
    f.s.params.ParaChanged[1] = true;
    f.prompter.answers.push_back(klx::Answer::Yes);
    f.prompter.saveTargets.push_back(-1); // closed: mSaveFlg keeps 0, Download
    EXPECT_FALSE(klx::CloseRequest(f.s));
    EXPECT_EQ(f.s.main.mSaveFlg, 0);
    EXPECT_EQ(f.prompter.saveTargetMessages,
              QStringList({"Which you select Download or to save to file?"}));
    EXPECT_TRUE(f.prompter.shownTexts().contains(QStringLiteral("Cominucation Open Error.")));
    // The next close remembers File.
    f.prompter.answers.push_back(klx::Answer::Yes);
    f.prompter.saveTargets.push_back(1);
    EXPECT_FALSE(klx::CloseRequest(f.s));
    EXPECT_EQ(f.s.main.mSaveFlg, 1);
    f.prompter.answers.push_back(klx::Answer::Yes);
    f.prompter.saveTargets.push_back(-1);
    EXPECT_FALSE(klx::CloseRequest(f.s));
    EXPECT_EQ(f.prompter.fileRequests.size(), 2);
}

// With the simulated controller answering, target 0 connects, sends SET twice and lets the
// application close. The port is closed at the end.
TEST(Shutdown, DownloadChosenConnectsDownloadsAndCloses)
{
    SimFixture f;
    f.s.hooks.applyModel = [&f](const QString &m) { klx::ApplyModel(f.s, m); };
    f.s.params.ParaChanged[0] = true;
    f.prompter.answers.push_back(klx::Answer::Yes);
    f.prompter.saveTargets.push_back(0);
    EXPECT_TRUE(klx::CloseRequest(f.s));
    EXPECT_TRUE(f.s.state.PortOnline);
    EXPECT_EQ(f.controller.commandCount(QStringLiteral("SET")), 2);
    f.s.link.ClosePort();
}

// With Verify after download on, the download offered at exit is read back as the menu's is;
// the controller holding what was written, the application closes.
TEST(Shutdown, DownloadAtExitIsReadBackWhenVerifyIsOn)
{
    // The last line starting IXS or IHS is searched for from the end, and some line starting IXR
    // or IHR must come after it. The compare window must be shown with no differing rows; its
    // summary is printed if the check fails.
    SimFixture f;
    f.s.hooks.applyModel = [&f](const QString &m) { klx::ApplyModel(f.s, m); };
    f.s.main.menuVerify.checked = true;
    f.s.params.ParaChanged[0] = true;
    f.prompter.answers.push_back(klx::Answer::Yes);
    f.prompter.saveTargets.push_back(0);
    EXPECT_TRUE(klx::CloseRequest(f.s));
    const QStringList lines = f.controller.receivedLines();
    const auto isWrite = [](const QString &l) {
        return l.startsWith(QLatin1String("IXS")) || l.startsWith(QLatin1String("IHS"));
    };
    const auto lastWrite = std::find_if(lines.rbegin(), lines.rend(), isWrite);
    ASSERT_NE(lastWrite, lines.rend());
    EXPECT_TRUE(std::any_of(lines.rbegin(), lastWrite, [](const QString &l) {
        return l.startsWith(QLatin1String("IXR")) || l.startsWith(QLatin1String("IHR"));
    }));
    EXPECT_TRUE(f.s.compare.windowVisible);
    EXPECT_TRUE(f.s.compare.rows.isEmpty()) << f.s.compare.summary.toStdString();
    f.s.link.ClosePort();
}

// With no firmware version the text shows dashes, and the application version line is fixed text.
TEST(VersionWindow, ShowsProductFirmwareAndApplicationVersions)
{
    LinkFixture f;
    f.s.state.ProductName = QStringLiteral("KLX-2RT");
    EXPECT_EQ(klx::versionWindowTitle(f.s), QStringLiteral("KLX-2RT Version Infomation"));
    EXPECT_EQ(klx::firmwareVersionText(f.s), QStringLiteral("Version : ----------"));
    f.s.state.FirmwareVersion = QStringLiteral("QT850KW Ver1.20");
    EXPECT_EQ(klx::firmwareVersionText(f.s), QStringLiteral("Version : QT850KW Ver1.20"));
    EXPECT_EQ(klx::appVersionLine(), QStringLiteral("Version for app : 1.0.3"));
}

} // namespace
