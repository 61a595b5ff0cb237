/*
 * Keeps the edit row's lists and boxes in step with one register of the program table for each
 * axis. EditPrgRow loads a register and clears mEditFlg. Operator changes arrive through
 * PrgListChosen and the two edited handlers, which set mEditFlg. EnterPrgRow validates both axes,
 * stores through SetPrgRow under a journal recorder, and then writes the register or marks it
 * changed. Choosing a command drives the layout through ApplyCommandLayout and the default values
 * through commandChanged, which keeps the register's own values in mSaveData until the operator
 * comes back to its command.
 */
#include "operation/prg_edit_row.h"

#include "core/numbers.h"
#include "operation/prg_edit_record.h"
#include "operation/session.h"
#include "parameter/scaling.h"
#include "program/validation.h"
#include "transfer/program_registers.h"

namespace klx {

namespace {

constexpr int kDataWide = 1212;
constexpr int kDataNarrow = 372;

// The lists of axis k (0 X, 1 Y): command, speed, timer, end pulse.
int listOf(int k, int field)
{
    // For example, k = 1 and field 2 give 5 + 2 = 7, which is ListTimerY. field runs from 0
    // (command) to 3 (end pulse).
    return k * ListCommandY + field;
}

bool isMove(const QString &c)
{
    return c == QLatin1String("ABS") || c == QLatin1String("INC");
}

bool isPair(const QString &c)
{
    return c == QLatin1String("IJP") || c == QLatin1String("OUT") || c == QLatin1String("OTP");
}

bool isNumber(const QString &c)
{
    return c == QLatin1String("JMP") || c == QLatin1String("REP") || c == QLatin1String("TIM");
}

// Both exists on X of the two-axis model.
bool hasBoth(const Session &s, int k)
{
    // The single Both list belongs to X and exists only on the two-axis model.
    return k == 0 && s.program.isTwoAxis();
}

// ComboSelectChang: selects the first entry equal to the trimmed text.
bool selectText(Session &s, int list, const QString &text)
{
    Control &c = s.prgEdit.cmbSet[list];
    // The selection is cleared first, so empty text or text that matches no entry leaves the list
    // with no selection (-1).
    c.selected = -1;
    const QString wanted = text.trimmed();
    if (wanted.isEmpty())
        return false;
    const QStringList &items = prgListItems(list);
    for (int i = 0; i < items.size(); ++i) {
        if (items.at(i).trimmed() == wanted) {
            c.selected = i;
            return true;
        }
    }
    return false;
}

void setOptionLists(Session &s, int k, bool speedTimer, bool endPBoth)
{
    PrgEditRecord &r = s.prgEdit;
    // Speed and timer are enabled together, and so are end pulse and Both.
    r.cmbSet[listOf(k, 1)].enabled = speedTimer;
    r.cmbSet[listOf(k, 2)].enabled = speedTimer;
    r.cmbSet[listOf(k, 3)].enabled = endPBoth;
    if (hasBoth(s, k))
        r.cmbSet[ListBoth].enabled = endPBoth;
}

void setPairBox(Session &s, int k, bool shown, int width, int maxLength)
{
    PrgEditRecord &r = s.prgEdit;
    r.lblHi[k].visible = r.lblHi[k].enabled = shown;
    r.txtSubData[k].visible = r.txtSubData[k].enabled = shown;
    // A hidden box keeps its last width and length limit.
    if (shown) {
        r.subDataWidth[k] = width;
        r.subDataMaxLength[k] = maxLength;
    }
}

void pairLayout(Session &s, int k, const QString &c)
{
    // IJP gets a 350-wide box of 2 characters, OUT 200 wide with 1, and OTP 612 wide with 5.
    if (c == QLatin1String("IJP"))
        setPairBox(s, k, true, 350, 2);
    else if (c == QLatin1String("OUT"))
        setPairBox(s, k, true, 200, 1);
    else
        setPairBox(s, k, true, 612, 5);
}

struct CommandDefaults
{
    QString data;
    QString subData;
    int speed = -1;
    int timer = -1;
    int endP = -1;
    int both = -1;
};

// EditCommandDataInit: the fields of a newly chosen command.
CommandDefaults defaultsFor(const Session &s, int k, const QString &c)
{
    const QString zero = QStringLiteral("0");
    // A move starts with data 0 and the speed last entered for this axis, with timer, end pulse
    // and Both at their first entry. HOM has no data or speed, and NOP, RPE, END or no command
    // leave every field empty or unselected.
    if (isMove(c))
        return {zero, {}, s.prgEdit.LastSpeedIndex[k], 0, 0, 0};
    if (c == QLatin1String("HOM"))
        return {{}, {}, -1, -1, 0, 0};
    if (isPair(c))
        return {zero, zero};
    if (c == QLatin1String("JMP") || c == QLatin1String("TIM"))
        return {zero, {}};
    if (c == QLatin1String("REP"))
        return {QStringLiteral("1"), {}};
    return {};
}

// EditCommandDataSet
void setFields(Session &s, int k, const SavedEditData &d)
{
    PrgEditRecord &r = s.prgEdit;
    r.txtData[k].text = d.data;
    r.txtSubData[k].text = d.subData;
    r.cmbSet[listOf(k, 1)].selected = d.speed;
    r.cmbSet[listOf(k, 2)].selected = d.timer;
    r.cmbSet[listOf(k, 3)].selected = d.endP;
    // Both is written only for X on the two-axis model. Otherwise the saved both value is ignored.
    if (hasBoth(s, k))
        r.cmbSet[ListBoth].selected = d.both;
}

SavedEditData currentFields(const Session &s, int k)
{
    const PrgEditRecord &r = s.prgEdit;
    SavedEditData d{r.txtData[k].text, r.txtSubData[k].text, r.cmbSet[listOf(k, 1)].selected,
                    r.cmbSet[listOf(k, 2)].selected, r.cmbSet[listOf(k, 3)].selected};
    if (hasBoth(s, k))
        d.both = r.cmbSet[ListBoth].selected;
    return d;
}

int shownRegister(const Session &s)
{
    const std::optional<double> v = parseNumber(s.prgEdit.txtReg.text);
    if (!v || *v < 0 || *v > 63)
        return s.prgEdit.VScroll1.selected;
    return static_cast<int>(roundHalfEven(*v));
}

// Trying another command puts the register's own values aside; coming back restores them.
void commandChanged(Session &s, int k)
{
    PrgEditRecord &r = s.prgEdit;
    const Axis axis = k == 0 ? AxisX : AxisY;
    const QString chosen = PrgListText(s, listOf(k, 0));
    // The list's command is compared with the register's stored command cell. Table row is
    // register + 1.
    const int row = shownRegister(s) + 1;
    const QString own = s.program.cell(row, s.program.fieldColumn(axis, FieldCommand));
    if (chosen != own) {
        // The values are saved only at the first change away from the register's own command. For
        // example, if a register holds ABS 100 and the operator tries JMP and then INC, the ABS
        // values stay saved, and choosing ABS again restores 100.
        if (!r.mSaveDataFlg[k]) {
            r.mSaveData[k] = currentFields(s, k);
            r.mSaveDataFlg[k] = true;
        }
        const CommandDefaults d = defaultsFor(s, k, chosen);
        setFields(s, k, {d.data, d.subData, d.speed, d.timer, d.endP, d.both});
    } else if (r.mSaveDataFlg[k]) {
        setFields(s, k, r.mSaveData[k]);
        r.mSaveDataFlg[k] = false;
    }
}

void loadAxis(Session &s, Axis axis, int regNo)
{
    const int k = axisIndex(axis);
    const RegisterFields f = s.program.registerFields(axis, regNo);
    selectText(s, listOf(k, 0), f[FieldCommand]);
    ApplyCommandLayout(s, k);
    // The command is read back from the list, so a cell text that is not a list entry gives an
    // empty command and an all-disabled layout.
    const QString command = PrgListText(s, listOf(k, 0));
    const QString data = f[FieldData];
    const int dash = data.indexOf(QLatin1Char('-'));
    // Only pair commands split at the first dash. For example, OUT "12-3" gives 12 and 3, while an
    // ABS value of "-5" is kept whole.
    const bool split = isPair(command) && dash >= 0;
    s.prgEdit.txtData[k].text = split ? data.left(dash) : data;
    s.prgEdit.txtSubData[k].text = split ? data.mid(dash + 1) : QString();
    selectText(s, listOf(k, 1), f[FieldSpeed]);
    selectText(s, listOf(k, 2), f[FieldTimer]);
    selectText(s, listOf(k, 3), f[FieldEndP]);
    if (hasBoth(s, k))
        selectText(s, ListBoth, f[FieldBoth]);
}

InputText inputOf(const Session &s, int k)
{
    const PrgEditRecord &r = s.prgEdit;
    InputText in{PrgListText(s, listOf(k, 0)),
                 r.txtData[k].text,
                 r.txtSubData[k].text,
                 PrgListText(s, listOf(k, 1)),
                 PrgListText(s, listOf(k, 2)),
                 PrgListText(s, listOf(k, 3)),
                 QString()};
    // Index 6 is Both, which stays empty except on X of the two-axis model.
    if (hasBoth(s, k))
        in[6] = PrgListText(s, ListBoth);
    return in;
}

bool checkAxis(Session &s, int k)
{
    const CheckContext ctx{s.params, s.program.isTwoAxis(), s.prompter, s.mMessageText};
    const QString axis = k == 0 ? QStringLiteral("X") : QStringLiteral("Y");
    return CheckInput(ctx, s.prgEdit.mEditRegNo, axis, inputOf(s, k), true);
}

RegisterFields storedFields(Session &s, int k)
{
    PrgEditRecord &r = s.prgEdit;
    const Axis axis = k == 0 ? AxisX : AxisY;
    RegisterFields f;
    const QString command = PrgListText(s, listOf(k, 0));
    f[FieldCommand] = command;
    if (isMove(command)) {
        // The move value is reformatted and written back into the box, so the row shows exactly
        // what is stored. Text that does not parse counts as 0.
        r.txtData[k].text =
            FormatUserValue(s.params, axis, parseNumber(r.txtData[k].text).value_or(0));
        f[FieldData] = r.txtData[k].text;
        f[FieldSpeed] = PrgListText(s, listOf(k, 1));
        f[FieldTimer] = PrgListText(s, listOf(k, 2));
        f[FieldEndP] = PrgListText(s, listOf(k, 3));
        f[FieldBoth] = hasBoth(s, k) ? PrgListText(s, ListBoth) : QString();
        // The speed position entered here becomes the default for the next move command on this
        // axis.
        r.LastSpeedIndex[k] = r.cmbSet[listOf(k, 1)].selected;
    } else if (isPair(command)) {
        const QString sub = r.txtSubData[k].text.trimmed();
        // For example, "5" and "2" are stored as "5-2", while "5" with an empty second box is
        // stored as "5" with no dash.
        f[FieldData] =
            r.txtData[k].text.trimmed() + (sub.isEmpty() ? QString() : QStringLiteral("-") + sub);
    } else if (isNumber(command)) {
        r.txtData[k].text = NumFormat(r.txtData[k].text);
        f[FieldData] = r.txtData[k].text;
    } else if (command == QLatin1String("HOM")) {
        f[FieldEndP] = PrgListText(s, listOf(k, 3));
        f[FieldBoth] = hasBoth(s, k) ? PrgListText(s, ListBoth) : QString();
    }
    return f;
}

} // namespace

QString PrgListText(const Session &s, int list)
{
    const int pos = s.prgEdit.cmbSet[list].selected;
    const QStringList &items = prgListItems(list);
    // A position outside the list, including -1, gives empty text.
    return pos >= 0 && pos < items.size() ? items.at(pos) : QString();
}

void ApplyCommandLayout(Session &s, int k)
{
    PrgEditRecord &r = s.prgEdit;
    const QString c = PrgListText(s, listOf(k, 0));
    // The data box is used by move, pair and number commands. Speed and timer are enabled for
    // moves only, and end pulse and Both for moves and HOM.
    const bool dataUsed = isMove(c) || isPair(c) || isNumber(c);
    r.txtData[k].enabled = dataUsed;
    r.dataWidth[k] = isPair(c) ? kDataNarrow : kDataWide;
    if (isPair(c))
        pairLayout(s, k, c);
    else
        setPairBox(s, k, false, 0, 0);
    setOptionLists(s, k, isMove(c), isMove(c) || c == QLatin1String("HOM"));
    s.views.touch();
}

void EditPrgRow(Session &s, int regNo)
{
    // Calls made while the table is being filled, or with a number outside the table, leave the
    // edit row and mEditRegNo as they were.
    if (s.program.PrgLoading || regNo < 0 || regNo >= kRegisterCount)
        return;
    loadAxis(s, AxisX, regNo);
    if (s.program.isTwoAxis())
        loadAxis(s, AxisY, regNo);
    PrgEditRecord &r = s.prgEdit;
    r.mEditRegNo = regNo;
    // The row now matches the table, so the unsaved-edit and saved-values flags are cleared.
    // Loading goes through selectText, not PrgListChosen, so it never sets them.
    r.mEditFlg = false;
    r.mSaveDataFlg = {false, false};
    s.views.touch();
}

void PrgListChosen(Session &s, int list, int position)
{
    PrgEditRecord &r = s.prgEdit;
    r.cmbSet[list].selected = position;
    const bool loading = s.program.PrgLoading;
    // While the table is being filled, a choice changes the layout but neither marks an edit nor
    // swaps values.
    if (!loading)
        r.mEditFlg = true;
    if (list == ListCommandX || list == ListCommandY) {
        const int k = list == ListCommandX ? 0 : 1;
        ApplyCommandLayout(s, k);
        if (!loading)
            commandChanged(s, k);
    }
    s.views.touch();
}

void PrgDataEdited(Session &s, int k, const QString &text)
{
    s.prgEdit.txtData[k].text = text;
    s.prgEdit.mEditFlg = true;
    s.views.touch();
}

void PrgSubDataEdited(Session &s, int k, const QString &text)
{
    s.prgEdit.txtSubData[k].text = text;
    s.prgEdit.mEditFlg = true;
    s.views.touch();
}

void SetPrgRow(Session &s)
{
    // No range check is done here. EnterPrgRow checks mEditRegNo before calling.
    const int regNo = s.prgEdit.mEditRegNo;
    s.program.setRegisterFields(AxisX, regNo, storedFields(s, 0));
    if (s.program.isTwoAxis())
        s.program.setRegisterFields(AxisY, regNo, storedFields(s, 1));
    s.prgEdit.mSaveDataFlg = {false, false};
    s.prgEdit.mEditFlg = false;
    s.views.touch();
}

bool EnterPrgRow(Session &s)
{
    const int regNo = s.prgEdit.mEditRegNo;
    if (regNo < 0 || regNo >= kRegisterCount)
        return false;
    const bool two = s.program.isTwoAxis();
    // Both axes are validated, even when X has already failed, so either axis can report its
    // problem.
    const bool okX = checkAxis(s, 0);
    const bool okY = !two || checkAxis(s, 1);
    if (!okX || !okY)
        return false;
    // The recorder spans only the store, so a failed validation records nothing.
    ProgramEditRecorder edit(s.prgEdit.journal, s.program, QStringLiteral("Enter"));
    SetPrgRow(s);
    edit.commit();
    if (!s.state.PortOnline) {
        s.program.PrgChanged[AxisX] = true;
        if (two)
            s.program.PrgChanged[AxisY] = true;
        return true;
    }
    // Polling is stopped and has settled before the writes, and it restarts afterwards. The result
    // is true once the row is stored, whatever the writes do.
    s.poll.stopPolling();
    s.poll.WaitPollSettled();
    s.state.TransferCancel = false;
    WriteRegister(s.transfer, AxisX, regNo);
    if (two)
        WriteRegister(s.transfer, AxisY, regNo);
    s.poll.RestartPollingIfOnLine();
    return true;
}

} // namespace klx
