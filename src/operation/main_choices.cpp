/*
 * Keeps the operator's main-window choices in the settings store, one section per model family.
 * SaveMainData writes each choice under its own key. LoadMainData first picks the family from the
 * model name, then reads through a Reader bound to that section. Options and check boxes must all
 * parse before the register is read and MainDataLoaded is set. SaveGetRegistryMainData chains the
 * two, so the previous family's choices are written before the new family's are read.
 */
#include "operation/main_choices.h"

#include "core/axis.h"
#include "operation/session.h"

#include <optional>

namespace klx {

namespace {

const QString kJogMode = QStringLiteral("JogMode");
const QString kSpeedSelect = QStringLiteral("SpeedSelect");
const QString kPreset[2] = {QStringLiteral("PresetValueX"), QStringLiteral("PresetValueY")};
const QString kSpeed5[2] = {QStringLiteral("Speed5X"), QStringLiteral("Speed5Y")};
const QString kRate[2] = {QStringLiteral("Speed5RateX"), QStringLiteral("Speed5RateY")};
const QString kHome[2] = {QStringLiteral("HomeSearchX"), QStringLiteral("HomeSearchY")};
const QString kProgram[2] = {QStringLiteral("ProgramX"), QStringLiteral("ProgramY")};
const QString kRegNo = QStringLiteral("RegNO.");

// Returns the position of the first checked option, or N when none is checked, which is one past
// the last position.
template <std::size_t N> int firstChecked(const std::array<Control, N> &options)
{
    for (std::size_t i = 0; i < N; ++i)
        if (options[i].checked)
            return static_cast<int>(i);
    return static_cast<int>(N);
}

class Reader
{
public:
    Reader(const Session &s, QString section) : s_(s), section_(std::move(section)) {}

    QString text(const QString &key, const QString &fallback) const
    {
        const QString v = s_.settings.get(section_, key);
        // A missing or empty stored value reads as the fallback, so an empty settings store yields
        // the defaults the callers pass.
        return v.isEmpty() ? fallback : v;
    }
    // A whole number from `low` to `high`; nullopt otherwise.
    std::optional<int> position(const QString &key, int fallback, int low, int high) const
    {
        bool ok = false;
        // Example: a stored " 3 " trims to 3. For JogMode, whose range is 0..2, that is out of
        // range and gives nullopt, as does a text that is not a number.
        const int v = text(key, QString::number(fallback)).trimmed().toInt(&ok);
        if (!ok || v < low || v > high)
            return std::nullopt;
        return v;
    }

private:
    const Session &s_;
    QString section_;
};

// Checks exactly the option at `position` and unchecks the rest. A position outside 0..N-1
// unchecks every option.
template <std::size_t N> void select(std::array<Control, N> &options, int position)
{
    for (std::size_t i = 0; i < N; ++i)
        options[i].checked = static_cast<int>(i) == position;
}

bool loadOptions(Session &s, const Reader &r)
{
    // Each failed read returns at once, leaving the choices already applied in the record and the
    // later ones as they were.
    const auto jog = r.position(kJogMode, 2, 0, 2);
    if (!jog)
        return false;
    select(s.main.optJog, *jog);
    const auto speed = r.position(kSpeedSelect, 4, 0, 4);
    if (!speed)
        return false;
    select(s.main.optSpeed, *speed);
    for (int i = 0; i < 2; ++i)
        s.main.txtPulse[i].text = r.text(kPreset[i], QStringLiteral("1,000"));
    for (int i = 0; i < 2; ++i)
        s.main.txtSpeed5[i].text = r.text(kSpeed5[i], QStringLiteral("100"));
    // Rate position 0, 1, 2 gives an up/down step of 1, 10, 100. The 0..2 range check keeps the
    // index inside this table.
    static const int steps[] = {1, 10, 100};
    for (int i = 0; i < 2; ++i) {
        const auto rate = r.position(kRate[i], 0, 0, 2);
        if (!rate)
            return false;
        s.main.cmbSpeedR[i].selected = *rate;
        s.main.upSpeed5[i].selected = steps[*rate];
    }
    return true;
}

bool loadCheckBoxes(Session &s, const Reader &r)
{
    // On the one-axis model the stored keys are not read: X is always selected for home and
    // program, and Y never.
    if (isOneAxisModel(s.state.ModelName)) {
        s.main.chkHome[0].checked = s.main.chkProgram[0].checked = true;
        s.main.chkHome[1].checked = s.main.chkProgram[1].checked = false;
        return true;
    }
    for (int i = 0; i < 2; ++i) {
        const auto home = r.position(kHome[i], 1, 0, 1);
        if (!home)
            return false;
        s.main.chkHome[i].checked = *home == 1;
        const auto program = r.position(kProgram[i], 1, 0, 1);
        if (!program)
            return false;
        s.main.chkProgram[i].checked = *program == 1;
    }
    return true;
}

void loadRegister(Session &s, const Reader &r)
{
    // The text is kept even when it is not a valid register. The scroll bar moves only for a whole
    // number 0..63.
    s.main.txtReg.text = r.text(kRegNo, QStringLiteral("0"));
    bool ok = false;
    const int reg = s.main.txtReg.text.trimmed().toInt(&ok);
    if (ok && reg >= 0 && reg <= 63)
        s.main.VScroll1.selected = reg;
}

} // namespace

QString mainDataSection(const QString &mainDataModel)
{
    return mainDataModel + QStringLiteral("\\MainData");
}

void SaveMainData(Session &s)
{
    const QString section = mainDataSection(s.state.MainDataModel);
    const MainRecord &m = s.main;
    auto save = [&](const QString &key, const QString &value) {
        s.settings.save(section, key, value);
    };
    save(kJogMode, QString::number(firstChecked(m.optJog)));
    save(kSpeedSelect, QString::number(firstChecked(m.optSpeed)));
    for (int i = 0; i < 2; ++i)
        save(kPreset[i], m.txtPulse[i].text);
    for (int i = 0; i < 2; ++i)
        save(kSpeed5[i], m.txtSpeed5[i].text);
    for (int i = 0; i < 2; ++i)
        save(kRate[i], QString::number(m.cmbSpeedR[i].selected));
    for (int i = 0; i < 2; ++i) {
        save(kHome[i], m.chkHome[i].checked ? QStringLiteral("1") : QStringLiteral("0"));
        save(kProgram[i], m.chkProgram[i].checked ? QStringLiteral("1") : QStringLiteral("0"));
    }
    save(kRegNo, m.txtReg.text);
}

void LoadMainData(Session &s)
{
    // The family is chosen before reading, so MainDataModel names the section for both this load
    // and the next save.
    s.state.MainDataModel =
        isOneAxisModel(s.state.ModelName) ? QStringLiteral("QT830") : QStringLiteral("QT850");
    const Reader r(s, mainDataSection(s.state.MainDataModel));
    const bool complete = loadOptions(s, r) && loadCheckBoxes(s, r);
    // The views are refreshed even after an incomplete restore, because the values read before the
    // failing key are already in the record.
    s.views.touch();
    if (!complete)
        return;
    loadRegister(s, r);
    s.state.MainDataLoaded = true;
}

void SaveGetRegistryMainData(Session &s)
{
    // Without a completed load the record may hold partial values, so nothing is written back over
    // the stored choices.
    if (s.state.MainDataLoaded)
        SaveMainData(s);
    LoadMainData(s);
}

} // namespace klx
