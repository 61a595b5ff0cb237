#include "data_file_io.h"

#include "core/axis.h"
#include "core/strings.h"
#include "datafile/data_reader.h"

#include <QFile>

namespace klxctl {

using namespace klx;

QString readDataFile(const QString &fileName, const QString &modelName, ParamSet &params,
                     ProgramTable &program)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read %1: %2").arg(fileName, file.errorString());
    DataLines lines = DataLines::fromBytes(file.readAll());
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
