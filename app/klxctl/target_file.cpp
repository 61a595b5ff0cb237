#include "target_file.h"

#include <QFile>
#include <QFileInfo>

#include <climits>
#include <unistd.h>

namespace klxctl {

namespace {

// The file is written under a temporary name beside it, up to 7 characters longer.
constexpr qsizetype kTemporarySuffix = 7;

// A name the folder's file system cannot take fails only when the file is written, after the
// whole controller was read: told before.
QString nameProblem(const QFileInfo &file, const QFileInfo &folder)
{
    const long nameMax = ::pathconf(QFile::encodeName(folder.filePath()).constData(), _PC_NAME_MAX);
    const qsizetype most = (nameMax > 0 ? nameMax : NAME_MAX) - kTemporarySuffix;
    if (QFile::encodeName(file.fileName()).size() > most)
        return QStringLiteral("the file name is too long (at most %1 bytes)").arg(most);
    if (QFile::encodeName(file.absoluteFilePath()).size() + kTemporarySuffix >= PATH_MAX)
        return QStringLiteral("the path is too long");
    return {};
}

} // namespace

QString writeProblem(const QString &fileName)
{
    const QFileInfo file(fileName);
    const QFileInfo folder(file.absolutePath());
    if (const QString problem = nameProblem(file, folder); !problem.isEmpty())
        return problem;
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
