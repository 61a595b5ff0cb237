#pragma once

#include "core/axis.h"
#include "parameter/param_set.h"
#include "program/program_table.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>

namespace klx {

// The lines of a data file, read one at a time; at its end once the last line was read.
class DataLines
{
public:
    explicit DataLines(QStringList lines) : m_lines(std::move(lines)) {}
    // A line ends at LF, CR LF or a lone CR; CRs in front of an LF belong to the line end
    // (a file converted twice has CR CR LF). A UTF-8 byte-order mark in front is skipped.
    static DataLines fromBytes(const QByteArray &content);

    bool atEnd() const { return m_next >= m_lines.size(); }
    // The next line; empty at the end.
    QString next() { return atEnd() ? QString() : m_lines.at(m_next++); }

private:
    QStringList m_lines;
    qsizetype m_next = 0;
};

enum class DataHeader
{
    Ok,
    NotADataFile, // the first line does not begin with "# QT8"
    OtherModel,   // written by the other model
};
DataHeader checkDataHeader(const QString &firstLine, const QString &modelName);
// The model a first line names: "QT830K" of "# QT830K-V1.00 Data File".
QString dataFileModel(const QString &firstLine);

enum class DataBlock
{
    AxisX,
    AxisY,
    Program,
};
// The blocks a file of the model holds: both axis blocks (two-axis model) and the programs.
QList<DataBlock> modelBlocks(bool twoAxisModel);

// Which blocks a file held whole: an axis block with MODE, HOME SEARCH and PARAMETER and all
// their values, the program block with its head line. For the others, why not.
class DataBlocks
{
public:
    DataBlocks();
    // Why the block was not read whole, as a sentence; empty when it was.
    const QString &lacking(DataBlock block) const { return m_lacking[int(block)]; }
    // The reason of the first of `needed` that was not read whole; empty when all were.
    QString firstLacking(const QList<DataBlock> &needed) const;
    void setLacking(DataBlock block, const QString &why) { m_lacking[int(block)] = why; }

private:
    std::array<QString, 3> m_lacking;
};

struct ParamBlockRead
{
    bool more = true; // the file goes on after the block
    QString lacking;  // why the block is not whole; empty when it is
};

// One axis block after its "# X axis" or "# Y axis" line: MODE, HOME SEARCH and PARAMETER
// as far as present. Fields that are not numbers, and list positions the list does not
// have, leave their targets unchanged.
ParamBlockRead ReadParamBlock(DataLines &file, ParamSet &params, Axis axis);

// Empties every register cell, then fills the rows of up to 64 program lines.
void FillProgramBlock(DataLines &file, ProgramTable &table, const ParamSet &params);

// The lines after the first: axis blocks and the program block, every other line ignored;
// an axis block that ends with the file ends the reading.
DataBlocks ReadDataBlocks(DataLines &file, ParamSet &params, ProgramTable &table,
                          bool twoAxisModel);

// A whole data file read for the model: the header's verdict, the model the header names,
// and the blocks read into `params` and `table` (which are left alone unless the header is
// the model's).
struct DataRead
{
    DataHeader header = DataHeader::NotADataFile;
    QString fileModel;
    DataBlocks blocks;
};
DataRead ReadDataContent(const QByteArray &content, const QString &modelName, ParamSet &params,
                         ProgramTable &table);

} // namespace klx
