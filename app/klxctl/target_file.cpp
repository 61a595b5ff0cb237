#include "target_file.h"

#include <QFileInfo>

namespace klxctl {

QString writeProblem(const QString &fileName)
{
    const QFileInfo file(fileName);
    const QFileInfo folder(file.absolutePath());
    if (!folder.exists())
        return QStringLiteral("the folder %1 does not exist").arg(folder.filePath());
    if (!folder.isDir())
        return QStringLiteral("%1 is not a folder").arg(folder.filePath());
    if (file.exists() && file.isDir())
        return QStringLiteral("it is a folder");
    if (file.exists() && !file.isFile())
        return QStringLiteral("it is not a regular file");
    if (file.exists() && !file.isWritable())
        return QStringLiteral("the file is not writable");
    // The file is written beside itself first and then renamed over the old one.
    if (!folder.isWritable())
        return QStringLiteral("no permission to create files in %1").arg(folder.filePath());
    return {};
}

namespace {

QString cannot(const QString &verb, const QString &fileName, const QString &reason)
{
    QString why = reason;
    const QString tail = QStringLiteral(": ") + fileName;
    if (why.endsWith(tail))
        why.chop(tail.size());
    if (why.contains(fileName))
        return QStringLiteral("cannot %1 the data file: %2").arg(verb, why);
    return QStringLiteral("cannot %1 %2: %3").arg(verb, fileName, why);
}

} // namespace

QString cannotWrite(const QString &fileName, const QString &reason)
{
    return cannot(QStringLiteral("write"), fileName, reason);
}

QString cannotRead(const QString &fileName, const QString &reason)
{
    return cannot(QStringLiteral("read"), fileName, reason);
}

} // namespace klxctl
