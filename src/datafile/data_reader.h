#pragma once

#include "core/axis.h"
#include "parameter/param_set.h"
#include "program/program_table.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace klx {

// The lines of a data file, read one at a time; at its end once the last line was read.
class DataLines
{
public:
    explicit DataLines(QStringList lines) : m_lines(std::move(lines)) {}
    // CRLF and LF line ends alike.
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

// One axis block after its "# X axis" or "# Y axis" line: MODE, HOME SEARCH and PARAMETER
// as far as present. False when the file ended inside it. Fields that are not numbers, and
// list positions the list does not have, leave their targets unchanged.
bool ReadParamBlock(DataLines &file, ParamSet &params, Axis axis);

// Empties every register cell, then fills the rows of up to 64 program lines.
void FillProgramBlock(DataLines &file, ProgramTable &table, const ParamSet &params);

// The lines after the first: axis blocks and the program block, every other line ignored.
// `programRead` runs after each program block.
void ReadDataBlocks(DataLines &file, ParamSet &params, ProgramTable &table, bool twoAxisModel,
                    const std::function<void()> &programRead);

} // namespace klx
