/*
 * Tests writing and reading the data file that holds both axes' parameters and the program table.
 * dataFileLines turns a ParamSet and a ProgramTable into lines. ReadDataContent parses bytes back
 * into them and reports which blocks it read whole. ReadParamBlock, FillProgramBlock and
 * ReadDataBlocks are also tested on their own over a DataLines cursor. kExample and exampleState
 * describe the same state, once as a file and once as window contents, and most tests check that
 * writing, reading and writing again give the same lines.
 */
#include "datafile/data_format.h"
#include "datafile/data_reader.h"

#include "core/numbers.h"
#include "parameter/param_registers.h"
#include "program/register_word.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

using namespace klx;

namespace {

const QStringList kExample = {
    "# QT850KW-V1.00 Data File   05-Mar-24  14:05",
    "#",
    "# Contorl Parameter",
    "",
    "# X axis",
    "# MODE",
    "0/ 0/ 0/ 0/ 0/ 0/ 0/ 0/ 1/ 0/ 0",
    "# HOME SEARCH",
    "0/ 0/ 0/ 0/ 1/ 0/ 1/ 0/ 0/ 0/ 0/ 1/ 0/ 0/ 0/ 0",
    "# PARAMETER",
    "10/ 400/ 400/ 50/ 10/ 100/ 1000/ 8000/ 10/ 100/ 1000/ 20/ 1000/ 100/ 8388607/ -8388608/ "
    "100/ 1000/ 1000",
    "",
    "# Y axis",
    "# MODE",
    "1/ 0/ 1/ 0/ 0/ 0/ 0/ 1/ 0/ 0/ 0",
    "# HOME SEARCH",
    "1/ 1/ 0/ 1/ 0/ 1/ 0/ 0/ 0/ 0/ 0/ 1/ 0/ 1/ 0/ 3",
    "# PARAMETER",
    "20/ 500/ 500/ 100/ 50/ 200/ 2000/ 5000/ 10/ 100/ 1000/ 30/ 800/ 12.5/ 4000/ -4000/ 100/ "
    "2000/ 1000",
    "",
    "# PROGRAM",
    "00/ X/ ABS/ 1000/ 1/ 0/ 0/ 0/  Y/INC/ -250.5/ 2/ 1/ 0",
    "01/ X/ HOM/ / / / 1/ 1/  Y/HOM/ / / / 0",
    "02/ X/ END/ / / / / /  Y/END/ / / / ",
};

// A fixed time for the header line, so written lines can be compared with kExample.
const QDateTime kWhen(QDate(2024, 3, 5), QTime(14, 5, 41));

void setRegister(ProgramTable &t, int reg, Axis axis, const QStringList &cells)
{
    // Register reg lives on table row reg + 1, and an axis's cells start at its command column, so
    // cells[0] is the command.
    for (int i = 0; i < cells.size(); ++i)
        t.setCell(reg + 1, ProgramTable::commandColumn(axis) + i, cells.at(i));
}

// The example's values, set the way the windows would hold them.
void exampleState(ParamSet &p, ProgramTable &t)
{
    // Only Y is set; the X values in kExample are those of a new ParamSet.
    const int yModes[kModeItems] = {1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0};
    // HomeItem is not in file order: item 12, set to 3 here, is written as the last HOME SEARCH
    // field.
    const int yHome[kHomeItems] = {1, 0, 1, 0, 0, 0, 0, 0, 1, 0, 1, 0, 3, 1, 1, 0};
    const double yRows[kParamRows] = {20,   500, 500, 30,  800,  12.5, 4000, -4000, 100, 2000,
                                      1000, 100, 50,  200, 2000, 5000, 10,   100,   1000};
    for (int i = 0; i < kModeItems; ++i)
        p.ModeItem[AxisY][i] = yModes[i];
    for (int i = 0; i < kHomeItems; ++i)
        p.HomeItem[AxisY][i] = yHome[i];
    // Rows in file order 0..18; yRows lists 0..2, 11, 12, 13..15, 16..18, 3..10 for brevity.
    const int order[kParamRows] = {0,  1, 2, 11, 12, 13, 14, 15, 16, 17,
                                   18, 3, 4, 5,  6,  7,  8,  9,  10};
    // For example, order[3] = 11 puts yRows[3] = 30 into row 11, the twelfth field of the Y
    // PARAMETER line.
    for (int i = 0; i < kParamRows; ++i)
        p.ParamTable[order[i]][AxisY] = yRows[i];
    // Positions are entered as a user types them, with grouping; the file holds 1,000 as 1000.
    setRegister(t, 0, AxisX, {"ABS", "1,000", "1", "0", "0", "0"});
    setRegister(t, 0, AxisY, {"INC", "-250.5", "2", "1", "0"});
    // HOM leaves the position and the next three cells blank.
    setRegister(t, 1, AxisX, {"HOM", "", "", "", "1", "1"});
    setRegister(t, 1, AxisY, {"HOM", "", "", "", "0"});
    setRegister(t, 2, AxisX, {"END"});
    setRegister(t, 2, AxisY, {"END"});
}

QByteArray joined(const QStringList &lines, const char *eol)
{
    // Every line, the last one too, ends in eol.
    return (lines.join(QString::fromLatin1(eol)) + QString::fromLatin1(eol)).toLatin1();
}

} // namespace

TEST(DataFormat, PlainNumbers)
{
    // plainNumber writes no grouping, no exponent and no trailing zeros. It gives up to 15
    // significant digits, as 1/3 shows, and writes -0 as 0.
    const std::pair<double, QString> cases[] = {
        {0, "0"},
        {12.5, "12.5"},
        {1000, "1000"},
        {-8388608, "-8388608"},
        {-250.5, "-250.5"},
        {0.1, "0.1"},
        {1.0 / 3, "0.333333333333333"},
        {1e20, "100000000000000000000"},
        {0.00001, "0.00001"},
        {-0.0, "0"},
        {33.3, "33.3"},
    };
    for (const auto &[v, text] : cases)
        EXPECT_EQ(plainNumber(v), text) << v;
}

TEST(DataFormat, WritesTheExampleLineForLine)
{
    ParamSet params;
    ProgramTable table;
    exampleState(params, table);
    EXPECT_EQ(dataFileLines(params, table, "QT850KW", "V1.00", kWhen), kExample);
}

TEST(DataFormat, ReadingTheExampleAndWritingItAgainGivesTheSameLines)
{
    // Every line-end form, a missing final line end and a UTF-8 byte-order mark must read to the
    // same tables and write back the same lines.
    const std::pair<const char *, QByteArray> forms[] = {
        {"CR LF", joined(kExample, "\r\n")},
        {"LF", joined(kExample, "\n")},
        {"CR", joined(kExample, "\r")},
        {"CR CR LF", joined(kExample, "\r\r\n")},
        {"no line end after the last line", joined(kExample, "\r\n").chopped(2)},
        {"byte-order mark", "\xEF\xBB\xBF" + joined(kExample, "\r\n")},
    };
    for (const auto &[form, bytes] : forms) {
        ParamSet params;
        ProgramTable table;
        const DataRead read = ReadDataContent(bytes, "QT850KW", params, table);
        ASSERT_EQ(read.header, DataHeader::Ok) << form;
        // An empty text means that every block the two-axis model needs was read whole.
        EXPECT_EQ(read.blocks.firstLacking(modelBlocks(true)), "") << form;
        EXPECT_EQ(dataFileLines(params, table, "QT850KW", "V1.00", kWhen), kExample) << form;
        // Reading regroups the X position to 1,000. Row 1 is register 00, column 2 is its X
        // position and column 8 its Y position.
        EXPECT_EQ(table.cell(1, 2), "1,000");
        EXPECT_EQ(table.cell(1, 8), "-250.5");
        EXPECT_EQ(params.ParamTable[13][AxisY], 12.5);
        EXPECT_EQ(params.HomeItem[AxisY][12], 3);
        EXPECT_EQ(params.HomeItem[AxisY][13], 1);
    }
}

// The controller receives whole pulses, halves to even. The file holds the user value of
// those pulses, so a file read back sends what the tables sent and is written the same again.
TEST(DataFormat, PositionsAreWrittenAsThePulsesTheControllerReceives)
{
    struct Case
    {
        double numerator;
        double value;
        QString written;
        qint32 pulses;
    };
    // With numerator 1000 one pulse is one unit and halves go to even: -250.5 becomes -250 and
    // 251.5 becomes 252. With 10000, 12.25 is 122.5 pulses, so 122, written back as 12.2; 12.35 is
    // 123.5 pulses, so 124 and 12.4. With 3000, 0.5 is 1.5 pulses, so 2, written back as 0.7.
    const Case cases[] = {
        {1000, -250.5, "-250", -250}, {1000, 251.5, "252", 252},
        {1000, 0.5, "0", 0},          {1000, 7, "7", 7},
        {10000, 12.25, "12.2", 122},  {10000, 12.35, "12.4", 124},
        {2000, 12.25, "12", 24},      {2000, 12.5, "12.5", 25},
        {3000, 0.5, "0.7", 2},
    };
    // Parameter row 13's pulses are checked alongside register 00's encoded position.
    const int reg16 = paramRowRegister(13);
    for (const Case &c : cases) {
        const QString name = QStringLiteral("%1 at %2/1000").arg(c.value).arg(c.numerator);
        ParamSet params;
        params.ParamTable[17][AxisX] = c.numerator;
        params.ParamTable[13][AxisX] = c.value;
        ProgramTable table;
        setRegister(table, 0, AxisX, {"ABS", QString::number(c.value), "1", "0", "0", "0"});
        ASSERT_EQ(ParamRegisterValue(params, AxisX, reg16).pulses, c.pulses) << name.toStdString();
        const quint32 word = EncodeRegister(table, params, AxisX, 0);
        // The low 24 bits of the encoded word hold the position in pulses as 24-bit two's
        // complement.
        ASSERT_EQ(signExtend24(word & 0xFFFFFF), c.pulses) << name.toStdString();

        const QStringList lines = dataFileLines(params, table, "QT850KW", "V1.00", kWhen);
        EXPECT_EQ(SplitFields(lines.at(10)).value(13), c.written) << name.toStdString();
        EXPECT_EQ(SplitFields(lines.at(21)).value(3), c.written) << name.toStdString();

        ParamSet readParams;
        ProgramTable readTable;
        // The written file, read back, must give the same pulses, the same encoded word and the
        // same lines again.
        ReadDataContent(joined(lines, "\r\n"), "QT850KW", readParams, readTable);
        EXPECT_EQ(ParamRegisterValue(readParams, AxisX, reg16).pulses, c.pulses)
            << name.toStdString();
        EXPECT_EQ(EncodeRegister(readTable, readParams, AxisX, 0), word) << name.toStdString();
        EXPECT_EQ(dataFileLines(readParams, readTable, "QT850KW", "V1.00", kWhen), lines)
            << name.toStdString();
    }
}

TEST(DataFormat, ProgramLinesByModel)
{
    ProgramTable two;
    setRegister(two, 5, AxisX, {"NOP"});
    setRegister(two, 6, AxisY, {"TIM", "1,000"});
    setRegister(two, 7, AxisX, {"IJP", "3-5"});
    setRegister(two, 8, AxisX, {" ", "  "});
    // A register with no command on either axis gives nullopt, and blank cells count as empty.
    // Otherwise both axes are written, with grouping dropped, so 1,000 becomes 1000.
    EXPECT_EQ(programLine(two, {}, 4), std::nullopt);
    EXPECT_EQ(programLine(two, {}, 5), "05/ X/ NOP/ / / / / /  Y// / / / ");
    EXPECT_EQ(programLine(two, {}, 6), "06/ X/ / / / / / /  Y/TIM/ 1000/ / / ");
    EXPECT_EQ(programLine(two, {}, 7), "07/ X/ IJP/ 3-5/ / / / /  Y// / / / ");
    EXPECT_EQ(programLine(two, {}, 8), std::nullopt) << "blank cells are empty";

    ProgramTable one;
    one.setUp(false);
    setRegister(one, 63, AxisX, {"ABS", "12.50", "4", "3", "1"});
    ParamSet tenths;
    tenths.ParamTable[17][AxisX] = 10000;
    // A one-axis table writes only X, and 12.50 at numerator 10000 is written as 12.5.
    EXPECT_EQ(programLine(one, tenths, 63), "63/ X/ ABS/ 12.5/ 4/ 3/ 1");
}

TEST(DataFormat, SplittingFields)
{
    // Splits on slashes and trims each field. A blank field after the last slash is kept, but an
    // empty one is dropped, and fields past the nineteenth are discarded.
    EXPECT_EQ(SplitFields("a/ b /c"), QStringList({"a", "b", "c"}));
    EXPECT_EQ(SplitFields("a/ b/ "), QStringList({"a", "b", ""}));
    EXPECT_EQ(SplitFields("a/ b/"), QStringList({"a", "b"}));
    EXPECT_EQ(SplitFields(""), QStringList({""}));
    QStringList many;
    for (int i = 0; i < 25; ++i)
        many.append(QString::number(i));
    EXPECT_EQ(SplitFields(many.join("/")).size(), 19);
    EXPECT_EQ(SplitFields(many.join("/")).last(), "18");

    // A blank field or one that is no number gives nullopt; the others round half to even to whole
    // numbers, so 2.5 becomes 2.
    const auto numbers = SplitNumbers(" 1/ x/ -3/ 2.5/ ");
    ASSERT_EQ(numbers.size(), 5);
    EXPECT_EQ(numbers[0], 1);
    EXPECT_EQ(numbers[1], std::nullopt);
    EXPECT_EQ(numbers[2], -3);
    EXPECT_EQ(numbers[3], 2);
    EXPECT_EQ(numbers[4], std::nullopt);
}

TEST(DataFormat, HeaderChecks)
{
    // A QT830K file is accepted for QT830KW but reported as another model for QT850KW. A line
    // without the Data File header is not a data file.
    EXPECT_EQ(checkDataHeader("# QT850KW-V1.00 Data File", "QT850KW"), DataHeader::Ok);
    EXPECT_EQ(checkDataHeader("# QT830K-V1.00 Data File", "QT830KW"), DataHeader::Ok);
    EXPECT_EQ(checkDataHeader("# QT830K-V1.00 Data File", "QT850KW"), DataHeader::OtherModel);
    EXPECT_EQ(checkDataHeader("#", "QT850KW"), DataHeader::NotADataFile);
    EXPECT_EQ(checkDataHeader("", "QT850KW"), DataHeader::NotADataFile);
    EXPECT_EQ(dataFileModel("# QT830K-V1.00 Data File   05-Mar-24  14:05"), "QT830K");
    EXPECT_EQ(dataFileModel("# QT830KW-V1.00 Data File"), "QT830KW");
    EXPECT_EQ(dataFileModel("# QT850KW Data File"), "QT850KW");
}

// A file cut short, or whose lines were not told apart, must not pass for a whole one: what
// it lacks would be transferred as factory values.
TEST(DataFormat, BlocksNotReadWholeAreNamed)
{
    // Returns kExample without count lines, starting at index from.
    const auto without = [](qsizetype from, qsizetype count) {
        QStringList lines = kExample;
        lines.remove(from, count);
        return lines;
    };
    QStringList cutValues = kExample.mid(0, 11);
    // The cut line "10/ 400/ 40" counts as 3 of the 19 values, the partial last field included.
    cutValues[10] = "10/ 400/ 40";
    QStringList shortModes = kExample;
    shortModes[6] = "0/ 0/ 0/ 0/ 0/ 0/ 0/ 0/ 1/ 0";
    struct Case
    {
        const char *name;
        QStringList lines;
        QList<DataBlock> needed;
        QString lacking;
    };
    const QList<DataBlock> all = modelBlocks(true);
    // without(15, 2) drops the Y HOME SEARCH heading and its values, and without(12, 7) drops the
    // whole Y block, which the one-axis model does not need. A program block with no registers
    // still counts as read whole.
    const Case cases[] = {
        {"cut after the header", kExample.mid(0, 4), all, "It has no \"# X axis\" block."},
        {"cut after # MODE", kExample.mid(0, 6), all, "It ends inside its \"# X axis\" block."},
        {"cut inside the parameter values", cutValues, all,
         "Its \"# X axis\" block has 3 of the 19 \"# PARAMETER\" values."},
        {"a mode value short", shortModes, all,
         "Its \"# X axis\" block has 10 of the 11 \"# MODE\" values."},
        {"no Y home search", without(15, 2), all,
         "Its \"# Y axis\" block has no \"# HOME SEARCH\" line."},
        {"cut before the programs", kExample.mid(0, 19), all, "It has no \"# PROGRAM\" block."},
        {"cut before the programs, parameters needed",
         kExample.mid(0, 19),
         {DataBlock::AxisX, DataBlock::AxisY},
         ""},
        {"no Y block, the one-axis model's needs", without(12, 7), modelBlocks(false), ""},
        {"empty program block", kExample.mid(0, 21), all, ""},
    };
    for (const Case &c : cases) {
        ParamSet params;
        ProgramTable table;
        const DataRead read = ReadDataContent(joined(c.lines, "\r\n"), "QT850KW", params, table);
        EXPECT_EQ(read.blocks.firstLacking(c.needed), c.lacking) << c.name;
    }
}

// ReadParamBlock starts after the "# X axis" line and stops at the first line it does not know,
// "next" here, reporting more as true. Values the file does not give keep what they held before.
TEST(DataFormat, AxisBlockReadingKeepsWhatTheFileDoesNotSay)
{
    struct Case
    {
        const char *name;
        QStringList lines; // after "# X axis"
        bool more;
        QString lacking;
        std::function<void(const ParamSet &)> check;
    };
    const Case cases[] = {
        {"mode 2 of a two-entry list, negative position, not a number",
         {"# MODE", "2/ -1/ x/ 1", "# HOME SEARCH",
          "0/ 0/ 0/ 0/ 0/ 0/ 0/ 0/ 0/ 0/ 0/ 0/ 0/ 0/ 0/ 7", "# PARAMETER", "abc/ 2.5/ 3.5", "next"},
         true,
         "Its \"# X axis\" block has 4 of the 11 \"# MODE\" values.",
         [](const ParamSet &p) {
             EXPECT_EQ(p.ModeItem[0][0], 0);
             EXPECT_EQ(p.ModeItem[0][1], 0);
             EXPECT_EQ(p.ModeItem[0][2], 0);
             EXPECT_EQ(p.ModeItem[0][3], 1);
             EXPECT_EQ(p.ModeItem[0][8], 1) << "missing fields keep their value";
             EXPECT_EQ(p.HomeItem[0][12], 7) << "DCC Width 7 selects 20000";
             EXPECT_EQ(p.HomeItem[0][8], 0);
             // The default of X row 0, 10, stays when the field is "abc".
             EXPECT_EQ(p.ParamTable[0][0], 10) << "a field that is no number";
             EXPECT_EQ(p.ParamTable[1][0], 2) << "whole rows round half to even";
             EXPECT_EQ(p.ParamTable[2][0], 4);
         }},
        {"no mode section",
         {"# HOME SEARCH", "1/ 1/ 1", "# PARAMETER", "5", "next"},
         true,
         "Its \"# X axis\" block has no \"# MODE\" line.",
         [](const ParamSet &p) {
             EXPECT_EQ(p.ModeItem[0][8], 1);
             EXPECT_EQ(p.HomeItem[0][15], 1);
             EXPECT_EQ(p.ParamTable[0][0], 5);
         }},
        {"ends after the mode values",
         {"# MODE", "1"},
         false,
         "Its \"# X axis\" block has 1 of the 11 \"# MODE\" values.",
         [](const ParamSet &p) { EXPECT_EQ(p.ModeItem[0][0], 1); }},
        {"ends right after the parameter values",
         {"# MODE", "1", "# HOME SEARCH", "1", "# PARAMETER", "7"},
         false,
         "Its \"# X axis\" block has 1 of the 11 \"# MODE\" values.",
         [](const ParamSet &p) { EXPECT_EQ(p.ParamTable[0][0], 7); }},
        {"nothing follows",
         {},
         false,
         "It ends inside its \"# X axis\" block.",
         [](const ParamSet &) {}},
    };
    for (const Case &c : cases) {
        ParamSet p;
        // A cursor over the lines that follow "# X axis".
        DataLines file(c.lines);
        const ParamBlockRead read = ReadParamBlock(file, p, AxisX);
        EXPECT_EQ(read.more, c.more) << c.name;
        EXPECT_EQ(read.lacking, c.lacking) << c.name;
        c.check(p);
    }
}

TEST(DataFormat, ProgramBlockReading)
{
    ParamSet params;
    // Row 17 is the numerator and row 18 the denominator of the ratio used in these position
    // cases.
    params.ParamTable[17][AxisX] = 10000; // ratio 10: one decimal on X
    params.ParamTable[18][AxisX] = 1000;
    ProgramTable table;
    setRegister(table, 40, AxisX, {"END"});
    DataLines file({"03/ X/ ABS/ 12.25/ 2/ 0/ 0/ 0/  Y/TIM/ 1000/ / / ",
                    "04/ X/ INC/ abc/ 1/ 0/ 0/ 0", "x/ X/ END", "64/ X/ END", "05/ Z/ END"});
    FillProgramBlock(file, table, params);
    // Rows the file does not mention end up empty, even the row 41 set before the call.
    EXPECT_EQ(table.cell(41, 1), "") << "the table is emptied first";
    // Reading shows the position with X's one decimal and rounds the half away from zero, so 12.25
    // becomes 12.3. The Y timer value is regrouped to 1,000.
    EXPECT_EQ(table.cell(4, 2), "12.3");
    EXPECT_EQ(table.cell(4, 3), "2");
    EXPECT_EQ(table.cell(4, 8), "1,000");
    EXPECT_EQ(table.cell(5, 2), "abc") << "a position that is no number stays for the check";
    // The line for register 05 names axis Z and leaves row 6 empty.
    EXPECT_EQ(table.cell(6, 1), "");

    ProgramTable one;
    one.setUp(false);
    DataLines again({"03/ X/ ABS/ 1/ 2/ 0/ 0/ 1/  Y/TIM/ 1000/ / / "});
    FillProgramBlock(again, one, params);
    EXPECT_EQ(one.cell(4, 1), "ABS");
    EXPECT_EQ(one.cell(4, 5), "0");
    EXPECT_EQ(one.cell(4, 6), "") << "no Both, no Y on the one-axis model";
}

TEST(DataFormat, OneAxisModelSkipsTheYBlock)
{
    ParamSet params;
    ProgramTable table;
    table.setUp(false);
    DataLines file = DataLines::fromBytes(joined(kExample, "\r\n"));
    // ReadDataBlocks is called with the cursor already past the header line.
    file.next();
    ReadDataBlocks(file, params, table, false);
    // The one-axis read skips the Y block, so Y row 0 keeps 10 rather than the file's 20.
    EXPECT_EQ(params.ParamTable[0][AxisY], 10) << "Y keeps its values";
    EXPECT_EQ(params.ModeItem[AxisY][0], 0);
    EXPECT_EQ(table.cell(1, 1), "ABS");

    const QStringList written = dataFileLines(params, table, "QT830K", "V2.00", kWhen);
    EXPECT_EQ(written.at(12), "# Y axis") << "the Y block is still written";
    EXPECT_EQ(written.at(21), "00/ X/ ABS/ 1000/ 1/ 0/ 0");
}
