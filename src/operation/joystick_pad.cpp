/*
 * Keeps the joystick pad's button captions and the stored JOYStick setting in step. The setting
 * holds three characters: the horizontal axis letter, the right button's sign and the bottom
 * button's sign. A choice in cmbXY or cmbDirection relabels the affected buttons and saves the
 * updated setting; JoyApplySetting replays the stored value through those same handlers at
 * start-up.
 */
#include "operation/joystick_pad.h"

#include "operation/error_line.h"
#include "operation/session.h"

namespace klx {

namespace {

const QString kDefaultSetting = QStringLiteral("X+-");
const QString kSettingKey = QStringLiteral("JOYStick");

enum Place
{
    Left = 0,
    Right = 1,
    Top = 2,
    Bottom = 3
};

void clearErrorLine(Session &s)
{
    SetErrorLine(s, QString(), QString());
}

QString setting(const Session &s)
{
    QString text = s.state.JoyStickSetting;
    // A short or empty stored value is completed from the default.
    if (text.size() < kDefaultSetting.size())
        text += kDefaultSetting.mid(text.size());
    return text;
}

void saveSetting(Session &s, const QString &text)
{
    s.state.JoyStickSetting = text;
    s.settings.save(Settings::kSection1, kSettingKey, text);
}

QString opposite(const QString &sign)
{
    return sign == QLatin1String("-") ? QStringLiteral("+") : QStringLiteral("-");
}

void relabel(Session &s, int place, const QString &axis, const QString &sign)
{
    s.joy.cmdRun[place].text = axis + sign;
}

QString axisOf(const Session &s, int place)
{
    return s.joy.cmdRun[place].text.left(1);
}

QString signOf(const Session &s, int place)
{
    return s.joy.cmdRun[place].text.mid(1);
}

} // namespace

int DriveIndexOf(const QString &caption)
{
    static const QStringList captions{QStringLiteral("X-"), QStringLiteral("Y-"),
                                      QStringLiteral("X+"), QStringLiteral("Y+")};
    const int i = static_cast<int>(captions.indexOf(caption));
    return i < 0 ? 0 : i;
}

void JoyApplySetting(Session &s, const QString &text)
{
    s.state.JoyStickSetting = text.isEmpty() ? kDefaultSetting : text;
    const QString full = setting(s);
    // The axis is chosen first because the direction handler keeps each button's current axis
    // letter; each handler saves the setting again.
    JoyAxisChosen(s, full.at(0) == QLatin1Char('X') ? 0 : 1);
    JoyDirectionChosen(s, 0, full.at(1) == QLatin1Char('+') ? 0 : 1);
    JoyDirectionChosen(s, 1, full.at(2) == QLatin1Char('+') ? 0 : 1);
}

void JoyAxisChosen(Session &s, int item)
{
    clearErrorLine(s);
    s.joy.cmbXY.selected = item;
    const QString horizontal = item == 1 ? QStringLiteral("Y") : QStringLiteral("X");
    const QString vertical = item == 1 ? QStringLiteral("X") : QStringLiteral("Y");
    // Only the first character changes; the buttons keep their signs and take the new axis
    // letters, so X+ on the right becomes Y+ when item 1 is chosen.
    QString text = setting(s);
    text[0] = horizontal.at(0);
    for (int place : {Left, Right})
        relabel(s, place, horizontal, signOf(s, place));
    for (int place : {Top, Bottom})
        relabel(s, place, vertical, signOf(s, place));
    saveSetting(s, text);
    s.views.touch();
}

void JoyDirectionChosen(Session &s, int n, int item)
{
    clearErrorLine(s);
    s.joy.cmbDirection[n].selected = item;
    const QString sign = item == 1 ? QStringLiteral("-") : QStringLiteral("+");
    QString text = setting(s);
    text[n + 1] = sign.at(0);
    // The chosen sign goes to the right (n 0) or bottom (n 1) button and its partner gets the
    // opposite: with X horizontal, n 0 item 1 makes the right button X- and the left X+.
    const int signed_ = n == 0 ? Right : Bottom;
    const int other = n == 0 ? Left : Top;
    relabel(s, signed_, axisOf(s, signed_), sign);
    relabel(s, other, axisOf(s, other), opposite(sign));
    saveSetting(s, text);
    s.views.touch();
}

void JoyButtonsEnabled(Session &s, bool chgFlg)
{
    JoyRecord &j = s.joy;
    for (Control &c : j.cmdRun)
        c.enabled = chgFlg;
    for (Control &c : j.cmdRunXY)
        c.enabled = chgFlg;
    for (Control &c : j.cmdStop)
        c.enabled = chgFlg;
    j.cmbXY.enabled = chgFlg;
    for (Control &c : j.cmbDirection)
        c.enabled = chgFlg;
    j.cmdClose.enabled = true;
    s.views.touch();
}

void JoyWindowClick(Session &s)
{
    clearErrorLine(s);
}

void JoyShow(Session &s)
{
    s.joy.windowVisible = true;
    s.views.touch();
}

void JoyClose(Session &s)
{
    clearErrorLine(s);
    s.joy.windowVisible = false;
    s.views.touch();
}

} // namespace klx
