/*
 * Reads data files back. DataLines splits the bytes into lines, checkDataHeader checks the first
 * line against the model, and ReadDataBlocks walks the rest, acting on the "# X axis", "# Y axis"
 * and "# PROGRAM" head lines. An axis block is read section by section (MODE, HOME SEARCH,
 * PARAMETER) into a ParamSet, while a BlockCheck counts each section's values so DataBlocks can
 * say what was incomplete. The program block empties the table's registers and fills rows from the
 * lines that follow. A value that does not parse, or is not in its list, leaves its target
 * unchanged, so a partial file updates only what it holds.
 */
#include "datafile/data_reader.h"

#include "core/numbers.h"
#include "datafile/data_format.h"
#include "parameter/scaling.h"
#include "program/validation.h"

#include <functional>

namespace klx {

namespace {

// The same order the writer uses, so file field i lands on home item kHomeFileOrder[i].
constexpr int kHomeFileOrder[kHomeItems] = {13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

const QString kAxisHeads[2] = {QStringLiteral("# X axis"), QStringLiteral("# Y axis")};
const QString kProgramHead = QStringLiteral("# PROGRAM");

// The sections of an axis block in file order, with the number of values each holds.
enum Section
{
    SectionMode,
    SectionHome,
    SectionParameter,
    kSections
};
const QString kSectionHeads[kSections] = {QStringLiteral("# MODE"), QStringLiteral("# HOME SEARCH"),
                                          QStringLiteral("# PARAMETER")};
constexpr int kSectionValues[kSections] = {kModeItems, kHomeItems, kParamRows};

// What an axis block held: the values line of each section seen, and whether the file ended
// inside the block.
class BlockCheck
{
public:
    // A blank values line counts as 0 values; any other line counts its fields, at most
    // kMaxDataFields.
    void saw(Section section, const QString &values)
    {
        m_counts[section] = values.trimmed().isEmpty() ? 0 : int(SplitFields(values).size());
    }
    void ended() { m_ended = true; }

    // Reports the first section that falls short, in file order. A section never seen reads "ends
    // inside" once the file ended, and "no line" otherwise. A section seen with too few values
    // reads "has n of N". An empty result means all three are whole.
    QString lacking(Axis axis) const
    {
        const QString &head = kAxisHeads[axis];
        for (int i = 0; i < kSections; ++i) {
            if (!m_counts[i] && m_ended)
                return QStringLiteral("It ends inside its \"%1\" block.").arg(head);
            if (!m_counts[i])
                return QStringLiteral("Its \"%1\" block has no \"%2\" line.")
                    .arg(head, kSectionHeads[i]);
            if (*m_counts[i] < kSectionValues[i])
                return QStringLiteral("Its \"%1\" block has %2 of the %3 \"%4\" values.")
                    .arg(head)
                    .arg(*m_counts[i])
                    .arg(kSectionValues[i])
                    .arg(kSectionHeads[i]);
        }
        return {};
    }

private:
    std::optional<int> m_counts[kSections];
    bool m_ended = false;
};

bool startsSection(const QString &line, const QString &name)
{
    // Only the first name.size() characters are compared after trimming, so text after the head
    // still matches, but a head with leading spaces does not.
    return line.left(name.size()).trimmed() == name;
}

// A list position from a file, kept only when the list has it.
void takePosition(int &item, const std::optional<qint64> &value, const ListItemInfo &info)
{
    // A missing, negative or too large position, such as 5 for a list of 3 choices, leaves the
    // item unchanged.
    if (value && *value >= 0 && *value < info.choices.size())
        item = int(*value);
}

void applyModes(ParamSet &p, Axis axis, const QString &line)
{
    const auto values = SplitNumbers(line);
    // Fields beyond kModeItems are ignored; when there are fewer fields, the remaining items keep
    // their values.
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
        // Position rows keep the exact file value; other rows are rounded half to even.
        p.ParamTable[row][axis] = paramRow(row).isPosition ? *v : double(roundHalfEven(*v));
    }
}

// Reads the section's values when `line` is its head; then the line after it, or nothing at
// the end of the file.
std::optional<QString> section(DataLines &file, const QString &line, Section which,
                               BlockCheck &check, const std::function<void(const QString &)> &apply)
{
    // A line that is not this section's head is handed back unchanged, so the caller can try it
    // against the next section.
    if (!startsSection(line, kSectionHeads[which]))
        return line;
    // The line after the head is taken as the values, whatever it holds. Nothing is returned when
    // the file ends after the values line, or ends with the line read after it.
    const QString values = file.next();
    check.saw(which, values);
    apply(values);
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
    // X fills 6 columns on a two-axis table and 5 otherwise; Y always fills 5. Fields past the end
    // of `f` come through as empty strings.
    const int firstColumn = ProgramTable::commandColumn(axis);
    const int count = axis == AxisX && table.isTwoAxis() ? 6 : 5;
    for (int i = 0; i < count; ++i)
        table.setCell(row, firstColumn + i, NumFormat(f.value(first + i)));
    // Only ABS and INC have their position field rewritten in the axis's user format.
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
    // The register field must parse and lie from 0 to below kRegisterCount; otherwise the line is
    // dropped.
    if (!reg || *reg < 0 || *reg >= kRegisterCount)
        return; // no register to put it in
    // Row is register + 1, the same row the writer reads for that register.
    const int row = int(roundHalfEven(*reg)) + 1;
    // The layout matches the writer: register, "X" and the X cells from field 2, then "Y" at field
    // 8 and the Y cells from field 9. Y needs a table with more than 11 columns.
    if (f.value(1) == QLatin1String("X"))
        fillAxis(table, params, AxisX, row, f, 2);
    if (f.value(8) == QLatin1String("Y") && table.columnCount() > 11)
        fillAxis(table, params, AxisY, row, f, 9);
}

} // namespace

DataLines DataLines::fromBytes(const QByteArray &content)
{
    // Each line is decoded as Latin-1.
    static const QByteArray kByteOrderMark("\xEF\xBB\xBF");
    const qsizetype size = content.size();
    QStringList lines;
    qsizetype start = content.startsWith(kByteOrderMark) ? kByteOrderMark.size() : 0;
    for (qsizetype i = start; i < size; ++i) {
        const char c = content.at(i);
        if (c != '\n' && c != '\r')
            continue;
        lines.append(QString::fromLatin1(content.mid(start, i - start)));
        // A CR moves `end` over any further CRs. If an LF follows, `i` jumps to it: "a\r\r\nb"
        // gives "a" and "b".
        qsizetype end = i;
        while (c == '\r' && end < size && content.at(end) == '\r')
            ++end;
        if (end < size && content.at(end) == '\n')
            i = end; // CR CR LF is one line end; a lone CR ends the line by itself
        start = i + 1;
    }
    // A last line without a line end is kept, and a trailing line end adds no empty line.
    if (start < size)
        lines.append(QString::fromLatin1(content.mid(start)));
    return DataLines(lines);
}

DataHeader checkDataHeader(const QString &firstLine, const QString &modelName)
{
    // After "# ", five characters are compared with the first five of the model name: "# QT830K-…"
    // against "QT850KW" gives OtherModel.
    if (!firstLine.startsWith(QLatin1String("# QT8")))
        return DataHeader::NotADataFile;
    if (firstLine.mid(2, 5) != modelName.left(5))
        return DataHeader::OtherModel;
    return DataHeader::Ok;
}

QString dataFileModel(const QString &firstLine)
{
    // The model name runs from after "# " up to the first "-" or whitespace.
    const QString rest = firstLine.mid(2);
    qsizetype end = 0;
    while (end < rest.size() && rest.at(end) != QLatin1Char('-') && !rest.at(end).isSpace())
        ++end;
    return rest.left(end);
}

QList<DataBlock> modelBlocks(bool twoAxisModel)
{
    if (twoAxisModel)
        return {DataBlock::AxisX, DataBlock::AxisY, DataBlock::Program};
    return {DataBlock::AxisX, DataBlock::Program};
}

// Every block starts out lacking with a "no block" sentence, so a block the file never reaches is
// still reported; the reading code overwrites it.
DataBlocks::DataBlocks()
    : m_lacking{QStringLiteral("It has no \"%1\" block.").arg(kAxisHeads[AxisX]),
                QStringLiteral("It has no \"%1\" block.").arg(kAxisHeads[AxisY]),
                QStringLiteral("It has no \"%1\" block.").arg(kProgramHead)}
{}

QString DataBlocks::firstLacking(const QList<DataBlock> &needed) const
{
    // Only the blocks in `needed` are checked, in the order given.
    for (DataBlock block : needed) {
        if (!lacking(block).isEmpty())
            return lacking(block);
    }
    return {};
}

ParamBlockRead ReadParamBlock(DataLines &file, ParamSet &params, Axis axis)
{
    BlockCheck check;
    // Marking the end makes every unseen section report "ends inside".
    const auto endedInside = [&] {
        check.ended();
        return ParamBlockRead{false, check.lacking(axis)};
    };
    // If this first line was also the last, it is not parsed and the block counts as ending with
    // the file.
    std::optional<QString> line = file.next();
    if (file.atEnd())
        return endedInside();
    line = section(file, *line, SectionMode, check,
                   [&](const QString &l) { applyModes(params, axis, l); });
    if (!line)
        return endedInside();
    line = section(file, *line, SectionHome, check,
                   [&](const QString &l) { applyHomeItems(params, axis, l); });
    if (!line)
        return endedInside();
    // PARAMETER reads only its values line; the next head line is left for ReadDataBlocks to read.
    if (startsSection(*line, kSectionHeads[SectionParameter])) {
        const QString values = file.next();
        check.saw(SectionParameter, values);
        applyParameters(params, axis, values);
        if (file.atEnd())
            return endedInside();
    }
    // `more` is true even when the block is incomplete; only the end of the file stops
    // ReadDataBlocks.
    return {true, check.lacking(axis)};
}

void FillProgramBlock(DataLines &file, ProgramTable &table, const ParamSet &params)
{
    // Registers the file does not name are left empty.
    table.clearRegisters();
    // Up to kRegisterCount lines are consumed whatever they hold, blank lines included; any lines
    // after that go back to ReadDataBlocks.
    for (int i = 0; i < kRegisterCount && !file.atEnd(); ++i)
        fillProgramLine(table, params, file.next());
}

DataBlocks ReadDataBlocks(DataLines &file, ParamSet &params, ProgramTable &table, bool twoAxisModel)
{
    DataBlocks blocks;
    while (!file.atEnd()) {
        const QString line = file.next();
        ParamBlockRead read;
        // Head lines must match exactly. On a one-axis model, "# Y axis" is treated like any other
        // line, so its section lines are skipped one by one.
        if (line == kAxisHeads[AxisX]) {
            read = ReadParamBlock(file, params, AxisX);
            blocks.setLacking(DataBlock::AxisX, read.lacking);
        } else if (line == kAxisHeads[AxisY] && twoAxisModel) {
            read = ReadParamBlock(file, params, AxisY);
            blocks.setLacking(DataBlock::AxisY, read.lacking);
        } else if (line == kProgramHead) {
            FillProgramBlock(file, table, params);
            blocks.setLacking(DataBlock::Program, {});
        }
        // `read` keeps its default `more` of true for program and other lines, so only an axis
        // block that reached the end of the file breaks the loop.
        if (!read.more)
            break;
    }
    return blocks;
}

DataRead ReadDataContent(const QByteArray &content, const QString &modelName, ParamSet &params,
                         ProgramTable &table)
{
    DataLines file = DataLines::fromBytes(content);
    const QString first = file.next();
    DataRead read;
    read.header = checkDataHeader(first, modelName);
    read.fileModel = dataFileModel(first);
    // `params` and `table` are changed only for a header of the model; fileModel is filled from
    // any first line.
    if (read.header == DataHeader::Ok)
        read.blocks = ReadDataBlocks(file, params, table, isTwoAxisModel(modelName));
    return read;
}

} // namespace klx
