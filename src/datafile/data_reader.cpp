#include "datafile/data_reader.h"

#include "core/numbers.h"
#include "datafile/data_format.h"
#include "parameter/scaling.h"
#include "program/validation.h"

namespace klx {

namespace {

constexpr int kHomeFileOrder[kHomeItems] = {13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

bool startsSection(const QString &line, const QString &name)
{
    return line.left(name.size()).trimmed() == name;
}

// A list position from a file, kept only when the list has it.
void takePosition(int &item, const std::optional<qint64> &value, const ListItemInfo &info)
{
    if (value && *value >= 0 && *value < info.choices.size())
        item = int(*value);
}

void applyModes(ParamSet &p, Axis axis, const QString &line)
{
    const auto values = SplitNumbers(line);
    for (int i = 0; i < kModeItems && i < values.size(); ++i)
        takePosition(p.ModeItem[axis][i], values.at(i), modeItem(i));
}

void applyHomeItems(ParamSet &p, Axis axis, const QString &line)
{
    const auto values = SplitNumbers(line);
    for (int i = 0; i < kHomeItems && i < values.size(); ++i) {
        const int item = kHomeFileOrder[i];
        takePosition(p.HomeItem[axis][item], values.at(i), homeItem(item));
    }
}

void applyParameters(ParamSet &p, Axis axis, const QString &line)
{
    const QStringList fields = SplitFields(line);
    for (int row = 0; row < kParamRows && row < fields.size(); ++row) {
        const std::optional<double> v = parseNumber(fields.at(row));
        if (!v)
            continue;
        p.ParamTable[row][axis] = paramRow(row).isPosition ? *v : double(roundHalfEven(*v));
    }
}

// Reads the section's values when `line` is its head; then the line after it, or nothing at
// the end of the file.
std::optional<QString> section(DataLines &file, const QString &line, const QString &name,
                               const std::function<void(const QString &)> &apply)
{
    if (!startsSection(line, name))
        return line;
    apply(file.next());
    if (file.atEnd())
        return std::nullopt;
    const QString following = file.next();
    if (file.atEnd())
        return std::nullopt;
    return following;
}

void fillAxis(ProgramTable &table, const ParamSet &params, Axis axis, int row, const QStringList &f,
              int first)
{
    const int firstColumn = ProgramTable::commandColumn(axis);
    const int count = axis == AxisX && table.isTwoAxis() ? 6 : 5;
    for (int i = 0; i < count; ++i)
        table.setCell(row, firstColumn + i, NumFormat(f.value(first + i)));
    const QString command = f.value(first);
    if (command != QLatin1String("ABS") && command != QLatin1String("INC"))
        return;
    // A position that is no number stays as text, so the program check reports it.
    if (const std::optional<double> v = parseNumber(f.value(first + 1)))
        table.setCell(row, firstColumn + 1, FormatUserValue(params, axis, *v));
}

void fillProgramLine(ProgramTable &table, const ParamSet &params, const QString &line)
{
    const QStringList f = SplitFields(line);
    const std::optional<double> reg = parseNumber(f.value(0));
    if (!reg || *reg < 0 || *reg >= kRegisterCount)
        return; // no register to put it in
    const int row = int(roundHalfEven(*reg)) + 1;
    if (f.value(1) == QLatin1String("X"))
        fillAxis(table, params, AxisX, row, f, 2);
    if (f.value(8) == QLatin1String("Y") && table.columnCount() > 11)
        fillAxis(table, params, AxisY, row, f, 9);
}

} // namespace

DataLines DataLines::fromBytes(const QByteArray &content)
{
    QStringList lines = QString::fromLatin1(content).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return DataLines(lines);
}

DataHeader checkDataHeader(const QString &firstLine, const QString &modelName)
{
    if (!firstLine.startsWith(QLatin1String("# QT8")))
        return DataHeader::NotADataFile;
    if (firstLine.mid(2, 5) != modelName.left(5))
        return DataHeader::OtherModel;
    return DataHeader::Ok;
}

bool ReadParamBlock(DataLines &file, ParamSet &params, Axis axis)
{
    std::optional<QString> line = file.next();
    if (file.atEnd())
        return false;
    line = section(file, *line, QStringLiteral("# MODE"),
                   [&](const QString &l) { applyModes(params, axis, l); });
    if (!line)
        return false;
    line = section(file, *line, QStringLiteral("# HOME SEARCH"),
                   [&](const QString &l) { applyHomeItems(params, axis, l); });
    if (!line)
        return false;
    if (startsSection(*line, QStringLiteral("# PARAMETER"))) {
        applyParameters(params, axis, file.next());
        if (file.atEnd())
            return false;
    }
    return true;
}

void FillProgramBlock(DataLines &file, ProgramTable &table, const ParamSet &params)
{
    table.clearRegisters();
    for (int i = 0; i < kRegisterCount && !file.atEnd(); ++i)
        fillProgramLine(table, params, file.next());
}

void ReadDataBlocks(DataLines &file, ParamSet &params, ProgramTable &table, bool twoAxisModel,
                    const std::function<void()> &programRead)
{
    while (!file.atEnd()) {
        const QString line = file.next();
        bool more = true;
        if (line == QLatin1String("# X axis"))
            more = ReadParamBlock(file, params, AxisX);
        else if (line == QLatin1String("# Y axis") && twoAxisModel)
            more = ReadParamBlock(file, params, AxisY);
        else if (line == QLatin1String("# PROGRAM")) {
            FillProgramBlock(file, table, params);
            if (programRead)
                programRead();
        }
        if (!more)
            return;
    }
}

} // namespace klx
