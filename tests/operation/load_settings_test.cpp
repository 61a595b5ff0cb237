/*
 * Tests start-up settings and the error helpers. LoadSettings reads PORT, BPS, DefDataDir and
 * JOYStick, writes back a fallback port and speed when they are absent or invalid, and marks the
 * matching port and speed menu items. SetStartUpValues resets the run state and the poll timer.
 * SetErrorLine keeps an axis error on show, and ErrorQuestion shows a pending run error before its
 * question.
 */
#include "core/data_folder.h"
#include "operation/error_line.h"
#include "operation/load_settings.h"
#include "support/link_fixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

using namespace klx;

namespace {

class SettingsTest : public ::testing::Test, public LinkFixture
{
protected:
    // The fallback "-" tells a key that was never written from one that was written empty.
    QString stored(const char *key) const
    {
        return settings.get(Settings::kSection1, QString::fromLatin1(key), QStringLiteral("-"));
    }
};

// Port and speed are written back when absent, while the data folder and joystick setting are not;
// the joystick default "X+-" reaches only the hook.
TEST_F(SettingsTest, EmptyStoreWritesPortAndSpeedOnly)
{
    QString joystick;
    s.hooks.joystickSettingLoaded = [&](const QString &j) { joystick = j; };
    LoadSettings(s);
    EXPECT_EQ(stored("PORT"), QStringLiteral("COM1"));
    EXPECT_EQ(stored("BPS"), QStringLiteral("9600"));
    EXPECT_EQ(stored("DefDataDir"), QStringLiteral("-"));
    EXPECT_EQ(stored("JOYStick"), QStringLiteral("-"));
    EXPECT_EQ(s.state.DefDataDir, defaultDataFolder());
    EXPECT_EQ(joystick, QStringLiteral("X+-"));
    // A menu index matches the port number (COM1 is index 1); 9600 is speed entry 5.
    EXPECT_TRUE(s.main.menuPort[1].checked);
    EXPECT_TRUE(s.main.menuBps[5].checked);
}

TEST_F(SettingsTest, StoredValuesSetTheStateAndTheMenuMarks)
{
    settings.save(Settings::kSection1, QStringLiteral("PORT"), QStringLiteral("COM7"));
    settings.save(Settings::kSection1, QStringLiteral("BPS"), QStringLiteral("115200"));
    // A stored empty folder is replaced by the default and written back, unlike an absent key.
    settings.save(Settings::kSection1, QStringLiteral("DefDataDir"), QString());
    settings.save(Settings::kSection1, QStringLiteral("JOYStick"), QStringLiteral("Y-+"));
    LoadSettings(s);
    EXPECT_EQ(s.state.PortName, QStringLiteral("COM7"));
    EXPECT_TRUE(s.main.menuPort[7].checked);
    EXPECT_FALSE(s.main.menuPort[1].checked);
    // 115200 is speed entry 1, and the old 9600 mark is cleared.
    EXPECT_TRUE(s.main.menuBps[1].checked);
    EXPECT_FALSE(s.main.menuBps[5].checked);
    EXPECT_EQ(stored("DefDataDir"), defaultDataFolder());
    EXPECT_EQ(s.state.JoyStickSetting, QStringLiteral("Y-+"));
}

// The data folder starts in the user's documents, or the home folder without one; never the
// program's folder (/usr/bin once installed).
TEST_F(SettingsTest, WithoutASavedDataFolderTheDialogStartsInTheUsersFolders)
{
    // HOME is switched for the call and restored before the checks, so a failed EXPECT cannot
    // leave it changed for later tests.
    QTemporaryDir home;
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    LoadSettings(s);
    const QString withoutDocuments = s.state.DefDataDir;
    QDir(home.path()).mkpath(QStringLiteral("Documents"));
    LoadSettings(s);
    const QString withDocuments = s.state.DefDataDir;
    qputenv("HOME", savedHome);
    EXPECT_EQ(withoutDocuments, home.path());
    EXPECT_EQ(withDocuments, home.filePath(QStringLiteral("Documents")));
    EXPECT_EQ(stored("DefDataDir"), QStringLiteral("-")) << "the default is not written back";
}

TEST_F(SettingsTest, SavedSpeedThatIsNoStandardSpeedFallsBackTo9600)
{
    // Negative, non-standard, non-numeric and fractional values all give 9600, and the stored
    // value is rewritten.
    for (const char *saved : {"-1", "1200", "fast", "9600.5"}) {
        settings.save(Settings::kSection1, QStringLiteral("BPS"), QString::fromLatin1(saved));
        s.state.BpsText = QStringLiteral("115200");
        LoadSettings(s);
        EXPECT_EQ(s.state.BpsText, QStringLiteral("9600")) << saved;
        EXPECT_EQ(stored("BPS"), QStringLiteral("9600")) << saved;
        EXPECT_TRUE(s.main.menuBps[5].checked) << saved;
    }
}

TEST_F(SettingsTest, StartUpValues)
{
    // Every field starts off its start-up value, so each check shows that SetStartUpValues set it;
    // the poll timer's interval follows PollInterval.
    s.state.PollInterval = 25;
    s.state.CommandWait = 19;
    s.state.DriveIdle = false;
    s.state.ApplyModelOnVer = false;
    s.state.JogRunning = {true, true};
    s.params.ScaleChanged[3] = true;
    s.main.lblReg[0].text = QStringLiteral("3");
    SetStartUpValues(s);
    EXPECT_EQ(s.state.PollInterval, 50);
    EXPECT_EQ(s.poll.Timer1.interval(), 50);
    EXPECT_EQ(s.state.CommandWait, 55);
    EXPECT_TRUE(s.state.DriveIdle && s.state.ApplyModelOnVer);
    EXPECT_FALSE(s.state.JogRunning[0] || s.params.ScaleChanged[3]);
    EXPECT_TRUE(s.main.lblReg[0].text.isEmpty());
    EXPECT_FALSE(s.poll.isPolling());
}

TEST_F(SettingsTest, ErrorLineKeepsAnAxisError)
{
    SetErrorLine(s, QStringLiteral("501"), QStringLiteral("X Axis is already driving now."));
    EXPECT_EQ(s.main.lblError[0].text, QStringLiteral("501"));
    s.state.ErrorLabelHeld = true;
    s.state.ErrorShown[1] = true;
    // Empty text releases the hold, but while ErrorShown[1] is set the axis error stays on the
    // line; it clears once ErrorShown[1] is false.
    SetErrorLine(s, QString(), QString());
    EXPECT_FALSE(s.state.ErrorLabelHeld);
    EXPECT_EQ(s.main.lblError[0].text, QStringLiteral("501"));
    s.state.ErrorShown[1] = false;
    SetErrorLine(s, QString(), QString());
    EXPECT_TRUE(s.main.lblError[0].text.isEmpty() && s.main.lblError[1].text.isEmpty());
}

TEST_F(SettingsTest, ErrorQuestionReportsThePendingErrorFirst)
{
    // The first answer closes the pending error box and the second answers the question, so the
    // call returns No.
    prompter.answers = {Answer::Ok, Answer::No};
    EXPECT_EQ(ErrorQuestion(s, 104, RunError{53, QStringLiteral("File not found")}), Answer::No);
    ASSERT_EQ(prompter.shown.size(), 2);
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("Error No:53  File not found"));
    EXPECT_EQ(prompter.shown[1].text, QStringLiteral("Do you stop upload?"));
    EXPECT_EQ(prompter.shown[1].buttons, Buttons::YesNo);
    EXPECT_EQ(prompter.shown[1].icon, Icon::Question);
    EXPECT_EQ(prompter.shown[1].defaultButton, 1);
    // Without a pending error only the question box is shown, and with the scripted answers used
    // up the call returns Yes.
    EXPECT_EQ(ErrorQuestion(s, 144), Answer::Yes);
    EXPECT_EQ(prompter.shown.size(), 3);
}

} // namespace
