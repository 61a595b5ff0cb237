/*
 * Checks program register texts. CheckProgram walks every register of one or both axes, recordOf
 * splits each register's cells into an InputText record, and CheckInput dispatches by command to
 * field checks. Each field check asks whether a text reads as a number and lies within its kind's
 * range. Every failure goes through fail, which appends a "REG NO:" line to the shared log and
 * shows the message only when errMsgFlg is set; the whole-program walk passes false, so it only
 * fills the log.
 */
#include "program/validation.h"

#include "core/numbers.h"
#include "core/strings.h"
#include "parameter/scaling.h"

#include <optional>

namespace klx {

namespace {

constexpr int kMsgNotNumber = 116;
constexpr int kMsgOutOfLimits = 117;
constexpr int kMsgNeedsDash = 120;
constexpr int kMsgEmptyItem = 124;

// This is the signed 24-bit range of a word's position field. Positions are compared after
// conversion to pulses, so the limit in user units depends on the axis's scale.
constexpr double kMinPulses = -8388608;
constexpr double kMaxPulses = 8388607;

struct Span
{
    double low;
    double high;
};

bool inAny(double v, std::initializer_list<Span> spans)
{
    for (const Span &s : spans) {
        if (v >= s.low && v <= s.high)
            return true;
    }
    return false;
}

// Only KindPosition uses AxisFlg, to pick the axis whose pulse scale applies. Output number 0
// always passes and 10 passes only on the two-axis model; kinds without a case pass.
bool inKind(const CheckContext &ctx, int kind, double v, const QString &AxisFlg)
{
    switch (kind) {
    case KindPosition: {
        const double pulses = ToPulses(ctx.params, axisFromText(AxisFlg), v);
        return pulses >= kMinPulses && pulses <= kMaxPulses;
    }
    case KindRegister:
        return inAny(v, {{0, 63}});
    case KindInput:
        return ctx.twoAxisModel ? inAny(v, {{0, 3}, {10, 13}, {20, 24}})
                                : inAny(v, {{0, 3}, {20, 24}});
    case KindWord:
        return inAny(v, {{0, 65535}});
    case KindRepeat:
        return inAny(v, {{1, 255}});
    case KindState:
        return inAny(v, {{0, 1}});
    case KindOutput:
        return v == 0 || (ctx.twoAxisModel && v == 10);
    default:
        return true;
    }
}

// Shows the message when asked to, logs the error line and fails.
bool fail(const CheckContext &ctx, int messageId, int regNo, const QString &AxisFlg, bool errMsgFlg)
{
    const QString text = Str(messageId);
    if (errMsgFlg)
        showMessage(ctx.prompter, text);
    ctx.mMessageText += FormatErrMsg(regNo, AxisFlg, text);
    return false;
}

// The option fields hold one of their list's choices (a data file may hold any text):
// Speed 1 to 4, Timer 0 to 3, End P and Both 0 or 1. Empty fields are checked elsewhere.
bool optionsInRange(const InputText &in)
{
    // toInt rejects decimals, so "2.0" in Speed counts as out of limits, while an empty text
    // passes here and is left to the empty-field checks.
    const auto within = [](const QString &text, int low, int high) {
        bool ok = false;
        const int v = text.toInt(&ok);
        return text.isEmpty() || (ok && v >= low && v <= high);
    };
    return within(in[3], 1, 4) && within(in[4], 0, 3) && within(in[5], 0, 1) && within(in[6], 0, 1);
}

bool checkMove(const CheckContext &ctx, int regNo, const QString &AxisFlg, const InputText &in,
               bool errMsgFlg)
{
    // The position is checked first and logs its own failure, so a register with both a bad
    // position and an empty option field adds two lines to the log; the result is false either
    // way.
    const bool positionOk =
        CheckField(ctx, KindPosition, in[1].trimmed(), regNo, AxisFlg, errMsgFlg);
    const bool withBoth = AxisFlg == QLatin1String("X") && ctx.twoAxisModel;
    // Fields 3..5 are Speed, Timer and End P. Field 6, Both, is required only for X on the
    // two-axis model.
    for (int i = 3; i <= (withBoth ? 6 : 5); ++i) {
        if (in[i].isEmpty())
            return fail(ctx, kMsgEmptyItem, regNo, AxisFlg, errMsgFlg);
    }
    if (!optionsInRange(in))
        return fail(ctx, kMsgOutOfLimits, regNo, AxisFlg, errMsgFlg);
    return positionOk;
}

bool checkHome(const CheckContext &ctx, int regNo, const QString &AxisFlg, const InputText &in,
               bool errMsgFlg)
{
    const bool withBoth = AxisFlg == QLatin1String("X") && ctx.twoAxisModel;
    // HOM needs only End P and Both, but optionsInRange still rejects a non-empty Speed or Timer
    // outside its list.
    if (in[5].isEmpty() || (withBoth && in[6].isEmpty()))
        return fail(ctx, kMsgEmptyItem, regNo, AxisFlg, errMsgFlg);
    if (!optionsInRange(in))
        return fail(ctx, kMsgOutOfLimits, regNo, AxisFlg, errMsgFlg);
    return true;
}

// Two fields in turn; the second is checked only when the first passed.
bool checkPair(const CheckContext &ctx, int firstKind, int secondKind, int regNo,
               const QString &AxisFlg, const InputText &in, bool errMsgFlg)
{
    // For example, IJP "25-3" on the one-axis model fails input 25 with message 117 and never
    // checks register 3, so one line is logged.
    if (!CheckField(ctx, firstKind, in[1], regNo, AxisFlg, errMsgFlg))
        return false;
    return CheckField(ctx, secondKind, in[2], regNo, AxisFlg, errMsgFlg);
}

// The record of one register of the axis, or nothing when a pair lacks its "-".
std::optional<InputText> recordOf(const ProgramTable &table, Axis axis, int regNo)
{
    const RegisterFields f = table.registerFields(axis, regNo);
    InputText in;
    in[0] = f[FieldCommand];
    const QString &cmd = in[0];
    // The pair is split at the first "-" of the trimmed data. "5-" gives an empty second part,
    // which CheckField then reports as not a number.
    if (cmd == QLatin1String("IJP") || cmd == QLatin1String("OUT") || cmd == QLatin1String("OTP")) {
        const QString data = f[FieldData].trimmed();
        const int dash = data.indexOf(QLatin1Char('-'));
        if (dash < 0)
            return std::nullopt;
        in[1] = data.left(dash);
        in[2] = data.mid(dash + 1);
        return in;
    }
    in[1] = f[FieldData].trimmed();
    in[3] = f[FieldSpeed].trimmed();
    in[4] = f[FieldTimer].trimmed();
    in[5] = f[FieldEndP].trimmed();
    in[6] = f[FieldBoth].trimmed();
    return in;
}

bool checkAxis(const CheckContext &ctx, const ProgramTable &table, Axis axis)
{
    const QString AxisFlg = axisText(axis);
    bool result = true;
    for (int reg = 0; reg < kRegisterCount; ++reg) {
        const std::optional<InputText> in = recordOf(table, axis, reg);
        // Computing ok before the && keeps the walk going after a failure, so the log lists every
        // failing register of the axis.
        const bool ok = in ? CheckInput(ctx, reg, AxisFlg, *in, false)
                           : fail(ctx, kMsgNeedsDash, reg, AxisFlg, false);
        result = result && ok;
    }
    return result;
}

} // namespace

QString FormatErrMsg(int regNo, const QString &AxisFlg, const QString &errMsg)
{
    return QStringLiteral("REG NO:") + QString::number(regNo) + QLatin1Char(' ') + AxisFlg +
           QLatin1Char(' ') + errMsg + QStringLiteral("\r\n");
}

QString NumFormat(const QString &inData)
{
    const std::optional<double> v = parseNumber(inData);
    if (!v)
        return inData.trimmed();
    // A number is rounded with halves away from zero and grouped, so "1234.5" gives "1,235".
    return formatNumber(double(roundHalfAway(*v)), 0, true);
}

bool CheckField(const CheckContext &ctx, int kind, const QString &text, int regNo,
                const QString &AxisFlg, bool errMsgFlg)
{
    const std::optional<double> v = parseNumber(text);
    // Empty or blank text is reported as not a number (message 116), not as out of limits.
    if (text.trimmed().isEmpty() || !v)
        return fail(ctx, kMsgNotNumber, regNo, AxisFlg, errMsgFlg);
    if (!inKind(ctx, kind, *v, AxisFlg))
        return fail(ctx, kMsgOutOfLimits, regNo, AxisFlg, errMsgFlg);
    return true;
}

bool CheckInput(const CheckContext &ctx, int regNo, const QString &AxisFlg,
                const InputText &inputText, bool errMsgFlg)
{
    const QString &cmd = inputText[0];
    if (cmd == QLatin1String("ABS") || cmd == QLatin1String("INC"))
        return checkMove(ctx, regNo, AxisFlg, inputText, errMsgFlg);
    if (cmd == QLatin1String("HOM"))
        return checkHome(ctx, regNo, AxisFlg, inputText, errMsgFlg);
    if (cmd == QLatin1String("IJP"))
        return checkPair(ctx, KindInput, KindRegister, regNo, AxisFlg, inputText, errMsgFlg);
    if (cmd == QLatin1String("OUT"))
        return checkPair(ctx, KindOutput, KindState, regNo, AxisFlg, inputText, errMsgFlg);
    if (cmd == QLatin1String("OTP"))
        return checkPair(ctx, KindOutput, KindWord, regNo, AxisFlg, inputText, errMsgFlg);
    if (cmd == QLatin1String("JMP"))
        return CheckField(ctx, KindRegister, inputText[1], regNo, AxisFlg, errMsgFlg);
    if (cmd == QLatin1String("REP"))
        return CheckField(ctx, KindRepeat, inputText[1], regNo, AxisFlg, errMsgFlg);
    if (cmd == QLatin1String("TIM"))
        return CheckField(ctx, KindWord, inputText[1], regNo, AxisFlg, errMsgFlg);
    // Commands without a case, including NOP, RPE, END and an empty command, have nothing to check
    // and pass.
    return true;
}

bool CheckProgram(const CheckContext &ctx, const ProgramTable &table, const QString &AxisFlg)
{
    // The log is emptied once per call. Because checkAxis runs before the &&, a failing X axis
    // still lets Y be walked and logged.
    ctx.mMessageText.clear();
    bool result = true;
    const bool all = AxisFlg == QLatin1String("All");
    if (all || AxisFlg == QLatin1String("X"))
        result = checkAxis(ctx, table, AxisX) && result;
    if (all || AxisFlg == QLatin1String("Y"))
        result = checkAxis(ctx, table, AxisY) && result;
    return result;
}

} // namespace klx
