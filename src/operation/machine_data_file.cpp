/*
 * Writes the machine's parameter sets and program table to a text data file stamped with the
 * current time. The lines are joined with CR LF, a final one included, and encoded as Latin-1.
 */
#include "operation/machine_data_file.h"

#include "core/axis.h"
#include "datafile/data_format.h"
#include "datafile/file_access.h"
#include "operation/machine.h"

#include <QDateTime>

namespace klx {

namespace {

constexpr int kMsgStopWrite = 111;

} // namespace

bool SaveDataFile(Machine &m, const QString &fileName)
{
    const QStringList lines = dataFileLines(m.params, m.program, m.state.ModelName,
                                            m.state.FirmwareVersion, QDateTime::currentDateTime());
    const QByteArray content =
        (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
    if (const std::optional<RunError> e = saveFile(fileName, content)) {
        AskAfterError(m.prompter, kMsgStopWrite, *e);
        return false;
    }
    // Reached only when saveFile reported no error, so a failed write leaves both axes marked as
    // changed.
    for (int axis : {AxisX, AxisY}) {
        m.params.ParaChanged[axis] = false;
        m.program.PrgChanged[axis] = false;
    }
    return true;
}

} // namespace klx
