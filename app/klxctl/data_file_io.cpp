/*
 * Works out which data-file blocks a transfer scope reads or leaves alone, and reads a data file
 * into a parameter set and program table. Each failure becomes a message that names the file.
 * blocksTransferred gives what a read needs, and blocksKept gives what an upload must keep of an
 * existing file.
 */
#include "data_file_io.h"

#include "core/axis.h"
#include "core/strings.h"
#include "datafile/data_reader.h"
#include "datafile/file_access.h"
#include "target_file.h"
#include "transfer/transfer_common.h"

namespace klxctl {

using namespace klx;

namespace {

// One block per axis that transferAxes yields for the scope's axis text: AxisX maps to the X
// block, any other axis to the Y block.
QList<DataBlock> axisBlocks(const QString &axis)
{
    QList<DataBlock> blocks;
    for (Axis a : transferAxes(axis))
        blocks.append(a == AxisX ? DataBlock::AxisX : DataBlock::AxisY);
    return blocks;
}

} // namespace

QList<DataBlock> blocksTransferred(const TransferScope &t)
{
    QList<DataBlock> blocks = axisBlocks(t.axis);
    if (t.what != QLatin1String("Para"))
        blocks.append(DataBlock::Program);
    return blocks;
}

QList<DataBlock> blocksKept(const TransferScope &t, bool twoAxisModel)
{
    QList<DataBlock> replaced;
    // Axis blocks are replaced whole unless the transfer is programs only ("Prg").
    if (t.what != QLatin1String("Prg"))
        replaced = axisBlocks(t.axis);
    // The program block holds both axes: one axis's upload keeps the other's lines.
    const bool allAxes = t.axis == QLatin1String("All") || !twoAxisModel;
    if (t.what != QLatin1String("Para") && allAxes)
        replaced.append(DataBlock::Program);
    QList<DataBlock> kept;
    // Keeps modelBlocks order. Example: a parameters-only ("Para") upload of X on a two-axis model
    // replaces only the X block, so the Y block and the program block are kept.
    for (DataBlock b : modelBlocks(twoAxisModel)) {
        if (!replaced.contains(b))
            kept.append(b);
    }
    return kept;
}

QString readDataFile(const QString &fileName, const QString &modelName,
                     const QList<DataBlock> &needed, ParamSet &params, ProgramTable &program)
{
    QByteArray content;
    if (const std::optional<RunError> e = loadFile(fileName, content))
        return cannotRead(fileName, e->description);
    const DataRead read = ReadDataContent(content, modelName, params, program);
    switch (read.header) {
    case DataHeader::NotADataFile:
        return QStringLiteral("%1: %2 It does not begin with \"# QT8\".").arg(fileName, Str(119));
    case DataHeader::OtherModel:
        return QStringLiteral("%1: %2 It was written for %3, the controller is %4.")
            .arg(fileName, Str(150), read.fileModel, modelName);
    case DataHeader::Ok:
        break;
    }
    // Even a file of the right model is refused when a needed block is missing; an empty result
    // from firstLacking means nothing is missing.
    const QString lacking = read.blocks.firstLacking(needed);
    if (!lacking.isEmpty())
        return QStringLiteral("%1: %2 %3").arg(fileName, Str(119), lacking);
    return {};
}

} // namespace klxctl
