// The main-window choices, kept per model in the settings store.
#include "operation/main_choices.h"

#include "support/link_fixture.h"

#include <gtest/gtest.h>

namespace {

// Sets only the session's model name; LoadMainData, SaveMainData and SaveGetRegistryMainData
// derive the settings section from it, so "QT850KW" is stored under "QT850\MainData" and "QT830K"
// under "QT830\MainData".
void useModel(LinkFixture &f, const char *model)
{
    f.s.state.ModelName = QLatin1String(model);
}

// With nothing stored, LoadMainData overwrites every preset value with the defaults: jog option 2,
// speed option 4, pulses "1,000", Speed5 "100", rate item 0, register "0", and all home and
// program boxes checked. It also marks the data loaded and records "QT850" as the model key for
// "QT850KW".
TEST(MainChoices, EmptyStoreGivesTheDefaults)
{
    LinkFixture f;
    useModel(f, "QT850KW");
    // These values are set away from the defaults so that each assertion proves the load replaced
    // them.
    f.s.main.optJog[0].checked = true;
    f.s.main.optJog[2].checked = false;
    f.s.main.txtReg.text = QStringLiteral("12");
    f.s.main.chkHome[1].checked = false;
    klx::LoadMainData(f.s);
    const klx::MainRecord &m = f.s.main;
    EXPECT_TRUE(m.optJog[2].checked);
    EXPECT_FALSE(m.optJog[0].checked);
    EXPECT_TRUE(m.optSpeed[4].checked);
    EXPECT_EQ(m.txtPulse[0].text, QStringLiteral("1,000"));
    EXPECT_EQ(m.txtPulse[1].text, QStringLiteral("1,000"));
    EXPECT_EQ(m.txtSpeed5[1].text, QStringLiteral("100"));
    EXPECT_EQ(m.cmbSpeedR[0].selected, 0);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(m.chkHome[i].checked);
        EXPECT_TRUE(m.chkProgram[i].checked);
    }
    EXPECT_EQ(m.txtReg.text, QStringLiteral("0"));
    EXPECT_TRUE(f.s.state.MainDataLoaded);
    EXPECT_EQ(f.s.state.MainDataModel, QStringLiteral("QT850"));
}

// On the one-axis model the Y home and program boxes come back unchecked after a reload. This
// holds even though HomeSearchY is written as "1" straight into the store.
TEST(MainChoices, SavedChoicesComeBackAndTheOneAxisModelFixesItsCheckBoxes)
{
    LinkFixture f;
    useModel(f, "QT830K");
    klx::LoadMainData(f.s);
    // All jog options are cleared first so that only option 1 is checked; the save then stores
    // JogMode as "1".
    f.s.main.optJog = {};
    f.s.main.optJog[1].checked = true;
    f.s.main.txtSpeed5[0].text = QStringLiteral("2,500");
    f.s.main.cmbSpeedR[0].selected = 2;
    f.s.main.txtReg.text = QStringLiteral("33");
    klx::SaveMainData(f.s);
    const QString section = QStringLiteral("QT830\\MainData");
    EXPECT_EQ(f.settings.get(section, QStringLiteral("JogMode")), QStringLiteral("1"));
    EXPECT_EQ(f.settings.get(section, QStringLiteral("Speed5X")), QStringLiteral("2,500"));
    // This is written after the save, so only the reload decides whether the Y home box is
    // checked.
    f.settings.save(section, QStringLiteral("HomeSearchY"), QStringLiteral("1"));

    // The record is reset so that every value asserted below must come from the store.
    f.s.main = klx::MainRecord();
    klx::LoadMainData(f.s);
    EXPECT_TRUE(f.s.main.optJog[1].checked);
    EXPECT_EQ(f.s.main.txtSpeed5[0].text, QStringLiteral("2,500"));
    // The saved rate item 2 restores a step of 100, the same step SpeedRateClicked gives for item
    // 2.
    EXPECT_EQ(f.s.main.upSpeed5[0].selected, 100);
    EXPECT_EQ(f.s.main.txtReg.text, QStringLiteral("33"));
    // The scroll bar follows the restored register text, so "33" puts it at 33.
    EXPECT_EQ(f.s.main.VScroll1.selected, 33);
    EXPECT_TRUE(f.s.main.chkHome[0].checked);
    EXPECT_FALSE(f.s.main.chkHome[1].checked); // whatever the store holds
    EXPECT_FALSE(f.s.main.chkProgram[1].checked);
}

// Each model change saves the current record under the old model's section and then loads the new
// model's section. X's pulse "5" therefore stays with QT850 while QT830K starts from the default
// "1,000".
TEST(MainChoices, ChangeOfModelKeepsEachModelsChoices)
{
    LinkFixture f;
    useModel(f, "QT850KW");
    // No model has been loaded yet, so this call only loads QT850's choices.
    klx::SaveGetRegistryMainData(f.s);
    f.s.main.txtPulse[0].text = QStringLiteral("5");
    useModel(f, "QT830K");
    klx::SaveGetRegistryMainData(f.s);
    EXPECT_EQ(f.s.main.txtPulse[0].text, QStringLiteral("1,000"));
    EXPECT_EQ(f.settings.get(QStringLiteral("QT850\\MainData"), QStringLiteral("PresetValueX")),
              QStringLiteral("5"));
    useModel(f, "QT850KW");
    klx::SaveGetRegistryMainData(f.s);
    EXPECT_EQ(f.s.main.txtPulse[0].text, QStringLiteral("5"));
}

// Until a model's choices have been loaded, SaveGetRegistryMainData writes no key for it.
TEST(MainChoices, NothingIsSavedBeforeAModelWasLoaded)
{
    LinkFixture f;
    useModel(f, "QT850KW");
    klx::SaveGetRegistryMainData(f.s);
    EXPECT_TRUE(f.settings.keys(QStringLiteral("QT850\\MainData")).isEmpty());
}

// The restore takes stored values in order and stops at the first rejected one. JogMode "0" and
// SpeedSelect "1" apply, Speed5RateX "7" is refused, and RegNO. "20" is never applied. The record
// is then left not loaded.
TEST(MainChoices, ABadStoredValueStopsTheRestoreThere)
{
    LinkFixture f;
    useModel(f, "QT850KW");
    const QString section = QStringLiteral("QT850\\MainData");
    f.settings.save(section, QStringLiteral("JogMode"), QStringLiteral("0"));
    f.settings.save(section, QStringLiteral("SpeedSelect"), QStringLiteral("1"));
    f.settings.save(section, QStringLiteral("Speed5RateX"), QStringLiteral("7"));
    f.settings.save(section, QStringLiteral("RegNO."), QStringLiteral("20"));
    klx::LoadMainData(f.s);
    EXPECT_TRUE(f.s.main.optJog[0].checked);              // before the bad key
    EXPECT_TRUE(f.s.main.optSpeed[1].checked);            // before the bad key
    EXPECT_EQ(f.s.main.txtReg.text, QStringLiteral("0")); // after it: unchanged
    EXPECT_FALSE(f.s.state.MainDataLoaded);
}

} // namespace
