#pragma once

#include "core/prompter.h"
#include "parameter/param_set.h"
#include "program/program_table.h"

#include <QString>

#include <array>

namespace klx {

// Field kinds of a register check.
enum FieldKind : int
{
    KindPosition = 0, // ABS/INC position in user units, 24-bit in pulses
    KindRegister = 1, // JMP target, IJP target register: 0..63
    KindInput = 2,    // IJP input number, by model
    KindWord = 3,     // TIM time, OTP width: 0..65535
    KindRepeat = 4,   // REP count: 1..255
    KindState = 5,    // OUT state: 0..1
    KindOutput = 6,   // OUT/OTP output number: 0 or 10 (two-axis), 0 (one-axis)
};

// Register record of a check: command, data, sub-data, speed, timer, end pulse, Both.
using InputText = std::array<QString, 7>;

// What a check needs: the pulse scale, the model, the boxes and the program error log.
struct CheckContext
{
    const ParamSet &params;
    bool twoAxisModel;
    Prompter &prompter;
    QString &mMessageText;
};

// "REG NO:" + register + " " + axis + " " + message + CR LF.
QString FormatErrMsg(int regNo, const QString &AxisFlg, const QString &errMsg);

// A whole-number text grouped "#,##0"; any other text trimmed.
QString NumFormat(const QString &inData);

bool CheckField(const CheckContext &ctx, int kind, const QString &text, int regNo,
                const QString &AxisFlg, bool errMsgFlg);
bool CheckInput(const CheckContext &ctx, int regNo, const QString &AxisFlg,
                const InputText &inputText, bool errMsgFlg);

// Every register of "All", "X" or "Y"; empties the log first and lists every failure.
bool CheckProgram(const CheckContext &ctx, const ProgramTable &table, const QString &AxisFlg);

} // namespace klx
