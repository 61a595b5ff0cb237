/*
 * Teaches the axes' shown positions into one program register as absolute moves. PosSetClick
 * checks the register number and the chosen axes, stops polling, writes an ABS register for each
 * axis inside one program-editor journal entry, then restarts polling. Each register is sent to
 * the controller when the port is on line, and otherwise its axis is marked changed. Afterwards
 * the editor row is shown again if it is the same register, and the register box moves on to the
 * next one.
 */
#include "operation/position_teach.h"

#include "core/numbers.h"
#include "core/strings.h"
#include "operation/error_line.h"
#include "operation/prg_edit_row.h"
#include "operation/program_edit_journal.h"
#include "operation/session.h"
#include "transfer/program_registers.h"

#include <optional>

namespace klx {

namespace {

constexpr int kRegMessage = 113;
constexpr int kLastRegister = kRegisterCount - 1;
const QString kSelectAxis = QStringLiteral("Please select Axis.");
const QString kTeachEdit = QStringLiteral("ABS. Position Set");

// Rounds half to even and accepts only 0 to kLastRegister: "12.5" gives 12, and "-1" or text gives
// nothing.
std::optional<int> registerNumber(const QString &text)
{
    const std::optional<double> v = parseNumber(text);
    if (!v)
        return std::nullopt;
    const qint64 n = roundHalfEven(*v);
    if (n < 0 || n > kLastRegister)
        return std::nullopt;
    return static_cast<int>(n);
}

// Speeds 1..4 as selected; speed 5 is taught as 4.
QString speedNumber(const MainRecord &m)
{
    for (int i = 0; i < 4; ++i) {
        if (m.optSpeed[i].checked)
            return QString::number(i + 1);
    }
    return QStringLiteral("4");
}

void teach(Session &s, Axis axis, int regNo, const QString &speed, const QString &both)
{
    RegisterFields f;
    f[FieldCommand] = QStringLiteral("ABS");
    // The data is the position label's text exactly as shown.
    f[FieldData] = s.main.lblPosition[axis].text;
    f[FieldSpeed] = speed;
    f[FieldTimer] = QStringLiteral("0");
    f[FieldEndP] = QStringLiteral("0");
    f[FieldBoth] = both;
    s.program.setRegisterFields(axis, regNo, f);
    if (s.state.PortOnline)
        WriteRegister(s.transfer, axis, regNo);
    else
        s.program.PrgChanged[axis] = true;
}

int editorRegister(const Session &s)
{
    const std::optional<double> v = parseNumber(s.prgEdit.txtReg.text);
    // -1 when the editor's box is not a number, which never equals a valid register.
    return v ? static_cast<int>(roundHalfEven(*v)) : -1;
}

} // namespace

void PosSetClick(Session &s)
{
    SetErrorLine(s, QString(), QString());
    const std::optional<int> regNo = registerNumber(s.main.txtReg.text);
    if (!regNo) {
        showMessage(s.prompter, Str(kRegMessage));
        return;
    }
    const bool two = s.isTwoAxis();
    // A one-axis model teaches X whatever its check box says.
    const bool x = !two || s.main.chkProgram[0].checked;
    const bool y = two && s.main.chkProgram[1].checked;
    if (!x && !y) {
        showMessage(s.prompter, kSelectAxis);
        return;
    }
    const QString speed = speedNumber(s.main);
    // "1" only when a two-axis model teaches both; X carries it, Y always gets an empty field, and
    // a one-axis X gets an empty field too.
    const QString both = two && x && y ? QStringLiteral("1") : QStringLiteral("0");
    // Polling stops and settles before the writes, so the register writes do not run alongside a
    // poll cycle.
    s.poll.stopPolling();
    s.poll.WaitPollSettled();
    // Clears any earlier cancel request so that it cannot stop these writes.
    s.state.TransferCancel = false;
    // The program editor's Undo takes the taught register back like its own edits.
    ProgramEditRecorder edit(s.prgEdit.journal, s.program, kTeachEdit);
    if (x)
        teach(s, AxisX, *regNo, speed, two ? both : QString());
    if (y)
        teach(s, AxisY, *regNo, speed, QString());
    edit.commit();
    s.poll.RestartPollingIfOnLine();
    // The editor showing this register reloads its row with the taught values.
    if (*regNo == editorRegister(s))
        EditPrgRow(s, *regNo);
    // Moving to the next register readies it for the next teach; at the last register the box
    // stays put.
    if (*regNo < kLastRegister) {
        s.main.txtReg.text = QString::number(*regNo + 1);
        s.main.VScroll1.selected = *regNo + 1;
    }
    s.views.touch();
}

} // namespace klx
