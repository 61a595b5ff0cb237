/*
 * Lists the differences between two DataSides. Parameters are compared field by field in their
 * data-file line form, and program registers cell by cell through ReadProgramRow, for each axis in
 * scope. compareWithWords also uses the raw words read from the controller. Registers whose
 * decoded fields do not account for the word read have their field rows removed, and a whole-word
 * difference is added when the file's tables also disagree with that word. describe formats one
 * Difference as a single line.
 */
#include "operation/data_compare.h"

#include "core/numbers.h"
#include "datafile/data_format.h"

#include <algorithm>
#include <functional>

namespace klx {

namespace {

// Home-search items in the order of the data file's line.
constexpr int kHomeFileOrder[kHomeItems] = {13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
const char *const kFieldNames[kProgramFields] = {"Command", "Data",  "Speed",
                                                 "Timer",   "End P", "Both"};

// Line 1, 3 and 5 of an axis block: modes, home items, parameters.
QStringList blockFields(const ParamSet &p, Axis axis, int line)
{
    // value() gives an empty line when the block has no line at that index.
    return SplitFields(paramBlockLines(p, axis).value(line));
}

// For example, "2" with choices a, b, c gives "2 (c)"; text that is not a number, or a number out
// of range, is returned unchanged.
QString listValue(const QString &position, const ListItemInfo &info)
{
    bool ok = false;
    const int k = position.toInt(&ok);
    if (!ok || k < 0 || k >= info.choices.size())
        return position;
    return QStringLiteral("%1 (%2)").arg(position, info.choices.at(k));
}

using ItemName = std::function<QString(int field)>;
using ValueText = std::function<QString(int field, const QString &value)>;

void compareLine(QList<Difference> &out, Axis axis, const QStringList &file, const QStringList &ctl,
                 const ItemName &name, const ValueText &text)
{
    // Only positions present on both sides are compared, so extra fields on either side are not
    // reported.
    for (qsizetype i = 0; i < file.size() && i < ctl.size(); ++i) {
        if (file.at(i) != ctl.at(i))
            out.append({axis, name(int(i)), text(int(i), file.at(i)), text(int(i), ctl.at(i))});
    }
}

void compareParams(QList<Difference> &out, Axis axis, const ParamSet &file, const ParamSet &ctl)
{
    compareLine(
        out, axis, blockFields(file, axis, 1), blockFields(ctl, axis, 1),
        [](int i) { return QStringLiteral("mode ") + modeItem(i).label.trimmed(); },
        [](int i, const QString &v) { return listValue(v, modeItem(i)); });
    compareLine(
        out, axis, blockFields(file, axis, 3), blockFields(ctl, axis, 3),
        [](int i) {
            // kHomeFileOrder maps a field's position in the file line to the homeItem index used
            // for its label and choices.
            return QStringLiteral("home search ") + homeItem(kHomeFileOrder[i]).label.trimmed();
        },
        [](int i, const QString &v) { return listValue(v, homeItem(kHomeFileOrder[i])); });
    compareLine(
        out, axis, blockFields(file, axis, 5), blockFields(ctl, axis, 5),
        [](int i) { return paramRow(i).name.trimmed(); }, [](int, const QString &v) { return v; });
}

QString cellText(const QString &cell)
{
    return cell.isEmpty() ? QStringLiteral("(empty)") : cell;
}

void compareRegister(QList<Difference> &out, Axis axis, int reg, const DataSide &file,
                     const DataSide &controller)
{
    QStringList fileCells;
    QStringList ctlCells;
    ReadProgramRow(file.program, file.params, reg, fileCells);
    ReadProgramRow(controller.program, controller.params, reg, ctlCells);
    const ProgramTable &ctl = controller.program;
    for (int field = 0; field < kProgramFields; ++field) {
        // A negative column means that field has no column for this axis, so it is skipped.
        const int column = ctl.fieldColumn(axis, field);
        if (column < 0 || fileCells.value(column) == ctlCells.value(column))
            continue;
        out.append({axis, QStringLiteral("register %1 %2").arg(reg).arg(kFieldNames[field]),
                    cellText(fileCells.value(column)), cellText(ctlCells.value(column)), reg});
    }
}

} // namespace

QList<Difference> compareData(const DataSide &file, const DataSide &controller,
                              const CompareScope &scope)
{
    QList<Difference> out;
    for (Axis axis : scope.axes) {
        if (scope.parameters)
            compareParams(out, axis, file.params, controller.params);
        for (int reg = 0; scope.programs && reg < kRegisterCount; ++reg)
            compareRegister(out, axis, reg, file, controller);
    }
    return out;
}

namespace {

bool sameRegister(const WordMismatch &a, const WordMismatch &b)
{
    return a.axis == b.axis && a.parameter == b.parameter && a.reg == b.reg;
}

bool inScope(const WordMismatch &m, const CompareScope &scope)
{
    return scope.axes.contains(m.axis) && (m.parameter ? scope.parameters : scope.programs);
}

Difference wordDifference(const WordMismatch &m)
{
    const QString item =
        m.parameter ? QStringLiteral("parameter register %1 word").arg(toHex(quint32(m.reg)))
                    : QStringLiteral("register %1 word").arg(m.reg);
    return {m.axis,
            item,
            m.written ? wordText(m, *m.written) : QStringLiteral("(not written)"),
            wordText(m, m.controller),
            m.parameter ? -1 : m.reg,
            true};
}

} // namespace

QList<Difference> compareWithWords(const DataSide &file, const DataSide &controller,
                                   const ControllerWords &words, const CompareScope &scope)
{
    // Mismatches between the words read and the controller's decoded tables; only those in scope
    // are kept.
    QList<WordMismatch> unkept = compareWords(words, controller.params, controller.program);
    unkept.removeIf([&](const WordMismatch &m) { return !inScope(m, scope); });
    const QList<WordMismatch> changed = compareWords(words, file.params, file.program);
    QList<Difference> out = compareData(file, controller, scope);
    // The fields decoded from such a word do not say what the register holds.
    out.removeIf([&](const Difference &d) {
        // Every field row of a program register named in unkept is removed, since its decoded
        // fields do not settle the register.
        return d.reg >= 0 && std::any_of(unkept.begin(), unkept.end(), [&](const WordMismatch &m) {
                   return !m.parameter && m.axis == d.axis && m.reg == d.reg;
               });
    });
    for (const WordMismatch &m : unkept) {
        const auto differs = [&](const WordMismatch &c) { return sameRegister(c, m); };
        // A word difference is added only when the file's tables also disagree with that
        // register's word. The entry comes from changed, so the file's written value is shown.
        // When the file agrees with the word, nothing is reported for that register.
        if (std::any_of(changed.begin(), changed.end(), differs))
            out.append(wordDifference(*std::find_if(changed.begin(), changed.end(), differs)));
    }
    return out;
}

QString describe(const Difference &d)
{
    // For example, "X  Jog Speed 1: file 10, controller 20".
    return QStringLiteral("%1  %2: file %3, controller %4")
        .arg(axisText(d.axis), d.item, d.fileValue, d.controllerValue);
}

} // namespace klx
