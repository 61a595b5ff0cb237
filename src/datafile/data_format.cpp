/*
 * Produces the text of a data file: a header line, one block per axis with mode, home-search and
 * parameter values, and one line per non-empty register, with fields joined by "/ ". Numbers go
 * through plainNumber. Positions are first rounded to whole pulses and converted back, so the file
 * holds what the controller would receive. SplitFields and SplitNumbers split the lines again for
 * the reader.
 */
#include "datafile/data_format.h"

#include "core/numbers.h"
#include "core/printable_text.h"
#include "parameter/scaling.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace klx {

namespace {

constexpr int kSignificantDigits = 15;
// The 24 bits a position takes on the wire.
constexpr double kLowestPulses = -8388608;
constexpr double kHighestPulses = 8388607;
const QString kSeparator = QStringLiteral("/ ");

// Home items in file order: the three signal levels first.
constexpr int kHomeFileOrder[kHomeItems] = {13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

// With a null order the values go out in index order; otherwise field i is values[order[i]], which
// is how home items get their file order.
QString joinItems(const int *values, const int *order, int count)
{
    QStringList parts;
    for (int i = 0; i < count; ++i)
        parts.append(QString::number(values[order ? order[i] : i]));
    return parts.join(kSeparator);
}

// A position as the controller receives it: whole pulses, halves to even, in user units as
// shown. So the file says what was sent, and reading it back sends the same. A value that
// is never sent (no pulse scale, beyond 24 bits) is written as shown.
double sentPosition(const ParamSet &params, Axis axis, double v)
{
    const double exact = ToPulses(params, axis, v);
    // `scaled` is false when converting 1 either way gives 0, and such an axis is not rounded
    // through pulses. Example: an exact 2.5 pulses becomes 2, halves to even, and is then
    // converted back to user units.
    const bool scaled = ToPulses(params, axis, 1) != 0 && FromPulses(params, axis, 1) != 0;
    const double user = scaled && exact >= kLowestPulses && exact <= kHighestPulses
                            ? FromPulses(params, axis, double(roundHalfEven(exact)))
                            : v;
    // Formatting and parsing again gives the value the precision the window shows; if that text
    // does not parse, the unrounded v is used.
    return parseNumber(FormatUserValue(params, axis, user)).value_or(v);
}

// The value the parameter window shows for a row, read back as a number; positions as sent.
QString paramText(const ParamSet &params, Axis axis, int row)
{
    // Rows that are not positions are written as whole numbers, halves to even: 2.5 becomes 2 and
    // 3.5 becomes 4.
    const double v = params.ParamTable[row][axis];
    if (!paramRow(row).isPosition)
        return QString::number(roundHalfEven(v));
    return plainNumber(sentPosition(params, axis, v));
}

// Text that parses as a number is rewritten in plain form; any other text is kept as it is,
// trimmed.
QString plainCell(const QString &text)
{
    const std::optional<double> v = parseNumber(text);
    return v ? plainNumber(*v) : text.trimmed();
}

// The position of an ABS or INC register as sent.
void sentPositionCell(const ProgramTable &table, const ParamSet &params, Axis axis, int regNo,
                      QStringList &cells)
{
    const int command = ProgramTable::commandColumn(axis);
    const int data = table.fieldColumn(axis, FieldData);
    // Table row regNo + 1 holds register regNo. Only an ABS or INC command, on a table with a data
    // column, gets its position cell replaced.
    const QString name = table.cell(regNo + 1, command).trimmed();
    if (data < 0 || (name != QLatin1String("ABS") && name != QLatin1String("INC")))
        return;
    // A data cell that does not parse keeps the text plainCell gave it.
    if (const std::optional<double> v = parseNumber(table.cell(regNo + 1, data)))
        cells[data] = plainNumber(sentPosition(params, axis, *v));
}

} // namespace

QString plainNumber(double v)
{
    // Zero, infinities and NaN are all written as "0".
    if (v == 0 || !std::isfinite(v))
        return QStringLiteral("0");
    // The decimals allow 15 significant digits. For 12.5 the exponent is 1, giving 13 decimals
    // before trimming; for 1e20 the exponent is 20 and the clamp gives 0 decimals.
    const int exponent = int(std::floor(std::log10(std::fabs(v))));
    const int decimals = std::clamp(kSignificantDigits - 1 - exponent, 0, 320);
    QString text = QString::number(v, 'f', decimals);
    // Zeros are trimmed only after a decimal point, so 1000 keeps its zeros.
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // A result of "-0" is written as "0".
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

QString dataFileHeader(const QString &modelName, const QString &firmwareVersion,
                       const QDateTime &when)
{
    // The C locale keeps month names and digits the same whatever the system locale is, e.g.
    // "05-Mar-24".
    const QLocale c = QLocale::c();
    // The firmware text is the controller's: a control character in it would break the line
    // or reach a terminal that shows the file.
    return QStringLiteral("# ") + modelName + QLatin1Char('-') + escapeControls(firmwareVersion) +
           QStringLiteral(" Data File   ") + c.toString(when.date(), QStringLiteral("dd-MMM-yy")) +
           QStringLiteral("  ") + c.toString(when.time(), QStringLiteral("HH:mm"));
}

QStringList paramBlockLines(const ParamSet &params, Axis axis)
{
    QStringList values;
    for (int row = 0; row < kParamRows; ++row)
        values.append(paramText(params, axis, row));
    // Modes go out in item order and home items in kHomeFileOrder; the parameter values come from
    // paramText.
    return {QStringLiteral("# MODE"),
            joinItems(params.ModeItem[axis], nullptr, kModeItems),
            QStringLiteral("# HOME SEARCH"),
            joinItems(params.HomeItem[axis], kHomeFileOrder, kHomeItems),
            QStringLiteral("# PARAMETER"),
            values.join(kSeparator)};
}

bool ReadProgramRow(const ProgramTable &table, const ParamSet &params, int regNo,
                    QStringList &cells)
{
    // Column 0 alone never makes a row non-empty: a row is empty unless some later column has
    // non-blank text.
    cells.clear();
    bool empty = true;
    for (int c = 0; c < table.columnCount(); ++c) {
        const QString text = table.cell(regNo + 1, c);
        cells.append(plainCell(text));
        if (c > 0 && !text.trimmed().isEmpty())
            empty = false;
    }
    sentPositionCell(table, params, AxisX, regNo, cells);
    if (table.isTwoAxis())
        sentPositionCell(table, params, AxisY, regNo, cells);
    return !empty;
}

std::optional<QString> programLine(const ProgramTable &table, const ParamSet &params, int regNo)
{
    QStringList cells;
    if (!ReadProgramRow(table, params, regNo, cells))
        return std::nullopt;
    // The register number is padded to two digits: register 7 starts "07/ X/ ".
    QString line = QStringLiteral("%1").arg(regNo, 2, 10, QLatin1Char('0')) + kSeparator +
                   QStringLiteral("X") + kSeparator;
    // X takes cells 1 to 6 on a two-axis table and 1 to 5 otherwise. Y takes cells 7 to 11 after "
    // Y/".
    const int xCells = table.isTwoAxis() ? 6 : 5;
    for (int c = 1; c <= xCells; ++c)
        line += cells.at(c) + kSeparator;
    if (table.isTwoAxis()) {
        line += QStringLiteral(" Y/");
        for (int c = 7; c <= 11; ++c)
            line += cells.at(c) + kSeparator;
    }
    // Removes the "/ " left after the last cell.
    line.chop(2);
    return line;
}

QStringList dataFileLines(const ParamSet &params, const ProgramTable &table,
                          const QString &modelName, const QString &firmwareVersion,
                          const QDateTime &when)
{
    // Both axis blocks are written whatever the model, followed by the program lines.
    QStringList lines = {dataFileHeader(modelName, firmwareVersion, when), QStringLiteral("#"),
                         QStringLiteral("# Contorl Parameter"), QString(),
                         QStringLiteral("# X axis")};
    lines += paramBlockLines(params, AxisX);
    lines += QStringList{QString(), QStringLiteral("# Y axis")};
    lines += paramBlockLines(params, AxisY);
    lines += QStringList{QString(), QStringLiteral("# PROGRAM")};
    // An empty register writes no line, so the program block holds only the registers in use.
    for (int reg = 0; reg < kRegisterCount; ++reg) {
        if (const auto line = programLine(table, params, reg))
            lines.append(*line);
    }
    return lines;
}

QStringList SplitFields(const QString &line)
{
    // A trailing "/" would give an empty last field, so it is dropped. Fields beyond
    // kMaxDataFields are cut off before trimming; "1/ 2/" gives "1" and "2".
    QStringList fields = line.split(QLatin1Char('/'));
    if (line.endsWith(QLatin1Char('/')))
        fields.removeLast();
    if (fields.size() > kMaxDataFields)
        fields.resize(kMaxDataFields);
    for (QString &f : fields)
        f = f.trimmed();
    return fields;
}

QList<std::optional<qint64>> SplitNumbers(const QString &line)
{
    QList<std::optional<qint64>> numbers;
    for (const QString &f : SplitFields(line)) {
        const std::optional<double> v = parseNumber(f);
        // A field that is not a number stays in place as nothing, so indexes still match the
        // fields.
        numbers.append(v ? std::optional<qint64>(roundHalfEven(*v)) : std::nullopt);
    }
    return numbers;
}

} // namespace klx
