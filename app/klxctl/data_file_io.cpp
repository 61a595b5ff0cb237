#include "data_file_io.h"

#include "core/axis.h"
#include "core/strings.h"
#include "datafile/data_reader.h"
#include "datafile/file_access.h"
#include "target_file.h"

namespace klxctl {

using namespace klx;

QString readDataFile(const QString &fileName, const QString &modelName, ParamSet &params,
                     ProgramTable &program)
{
    QByteArray content;
    if (const std::optional<RunError> e = loadFile(fileName, content))
        return cannotRead(fileName, e->description);
    DataLines lines = DataLines::fromBytes(content);
    const QString first = lines.next();
    switch (checkDataHeader(first, modelName)) {
    case DataHeader::NotADataFile:
        return QStringLiteral("%1: %2 It does not begin with \"# QT8\".").arg(fileName, Str(119));
    case DataHeader::OtherModel:
        return QStringLiteral("%1: %2 It was written for %3, the controller is %4.")
            .arg(fileName, Str(150), first.mid(2, 5), modelName);
    case DataHeader::Ok:
        break;
    }
    ReadDataBlocks(lines, params, program, isTwoAxisModel(modelName), {});
    return {};
}

} // namespace klxctl
