/*
 * Builds the dry run's input from the edited tables the way a download would encode them, and
 * names the inputs that IJP registers read. For each axis, axisCode encodes every register word
 * and packs each downloaded parameter register into the 32-bit parameter words. dryRunSetup adds
 * the download check findings before this and picks the axes to run.
 */
#include "operation/dry_run_input.h"

#include "core/numbers.h"
#include "parameter/param_registers.h"
#include "parameter/scaling.h"
#include "program/register_word.h"
#include "transfer/download.h"

#include <algorithm>

namespace klx {

namespace {

// A position parameter beyond the 24 bits (a download refuses it): the dry run takes the
// nearest value the register holds, so far limits stay far.
qint32 nearestPulses(const ParamSet &params, Axis axis, int reg16)
{
    // Clamped to the signed 24-bit range, -8388608 to 8388607, so a far value stays at the far end
    // instead of wrapping.
    const double pulses = ToPulses(params, axis, params.ParamTable[paramRegisterRow(reg16)][axis]);
    return qint32(std::clamp(pulses, -8388608.0, 8388607.0));
}

DryRunAxisCode axisCode(const ProgramTable &table, const ParamSet &params, Axis axis,
                        QStringList *problems)
{
    DryRunAxisCode code;
    for (int r = 0; r < kDryRunRegisters; ++r)
        code.program[r] = EncodeRegister(table, params, axis, r);
    // Parameter registers are numbered in 16 bits, two to a 32-bit word at reg16 / 2 -
    // kFirstParamRegister32. A position register fills the whole word, an odd one the high half
    // and an even one the low half, and the other half is kept from its partner.
    for (int reg16 : ParamDownloadRegisters()) {
        const ParamPulses v = ParamRegisterValue(params, axis, reg16);
        if (!v.pulses && problems)
            problems->append(QStringLiteral("%1 %2").arg(axisText(axis), v.error));
        const quint32 value =
            toTwosComplement32(v.pulses ? *v.pulses : nearestPulses(params, axis, reg16));
        quint32 &word = code.params[reg16 / 2 - kFirstParamRegister32];
        if (isPositionRegister(reg16))
            word = value;
        else if (reg16 % 2)
            word = (word & 0x0000FFFFu) | (value & 0xFFFFu) << 16;
        else
            word = (word & 0xFFFF0000u) | (value & 0xFFFFu);
    }
    return code;
}

} // namespace

DryRunSetup dryRunSetup(const ProgramTable &table, const ParamSet &params, bool twoAxis,
                        int fromRegister, QStringList *problems)
{
    if (problems) {
        const QString axes = twoAxis ? QStringLiteral("All") : QStringLiteral("X");
        for (const QString &finding :
             DownloadCheckFindings(params, table, twoAxis, QStringLiteral("All"), axes))
            problems->append(QStringLiteral("Download check: ") + finding);
    }
    DryRunSetup s;
    s.twoAxis = twoAxis;
    s.fromRegister = fromRegister;
    for (Axis axis : {AxisX, AxisY}) {
        if (axis == AxisY && !twoAxis)
            break;
        s.axes[axis] = axisCode(table, params, axis, problems);
        // An axis runs only when its start register does not hold the empty word; on a one-axis
        // table Y is neither encoded nor set here.
        s.run[axis] = s.axes[axis].program[fromRegister] != kEmptyRegisterWord;
    }
    return s;
}

QList<int> dryRunInputs(const ProgramTable &table, bool twoAxis)
{
    QList<int> inputs;
    for (Axis axis : {AxisX, AxisY}) {
        if (axis == AxisY && !twoAxis)
            break;
        for (int r = 0; r < kRegisterCount; ++r) {
            const RegisterFields f = table.registerFields(axis, r);
            if (f[FieldCommand] != QLatin1String("IJP"))
                continue;
            bool ok = false;
            // The input is the number before the first '-' of the data field: "21-5" gives 21; a
            // field that does not read as a number adds nothing.
            const int input = f[FieldData].section(QLatin1Char('-'), 0, 0).trimmed().toInt(&ok);
            if (ok && !inputs.contains(input))
                inputs.append(input);
        }
    }
    return inputs;
}

QString dryRunInputName(int input)
{
    static const char *const sensors[] = {"Stop0", "Stop1", "Stop2", "Inpos"};
    static const char *const cn3[] = {"Home", "Strobe", "X", "Y", "Mode0"};
    // Numbers 0 to 3 are X's sensors, 10 to 13 Y's and 20 to 24 the CN3 lines; 21 gives "CN3
    // Strobe", and anything else gives "input n".
    if (input >= 0 && input <= 3)
        return QStringLiteral("X %1").arg(QLatin1String(sensors[input]));
    if (input >= 10 && input <= 13)
        return QStringLiteral("Y %1").arg(QLatin1String(sensors[input - 10]));
    if (input >= 20 && input <= 24)
        return QStringLiteral("CN3 %1").arg(QLatin1String(cn3[input - 20]));
    return QStringLiteral("input %1").arg(input);
}

} // namespace klx
