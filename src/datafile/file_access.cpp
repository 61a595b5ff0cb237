#include "datafile/file_access.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace klx {

namespace {

RunError fileError(const QFileDevice &file, const QString &fileName)
{
    return {int(file.error()), file.errorString() + QStringLiteral(": ") + fileName};
}

// Unbuffered, so that a short write or its error shows at once instead of being lost in the
// flush that closing does.
bool writeAll(QSaveFile &file, const QByteArray &content)
{
    qint64 done = 0;
    while (done < content.size()) {
        const qint64 n = file.write(content.constData() + done, content.size() - done);
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

std::optional<RunError> saveTargetProblem(const QString &fileName)
{
    struct stat st = {};
    if (::stat(QFile::encodeName(fileName).constData(), &st) != 0 || S_ISREG(st.st_mode))
        return std::nullopt;
    return RunError{int(QFileDevice::OpenError), QStringLiteral("Not a regular file: ") + fileName};
}

std::optional<RunError> saveFile(const QString &fileName, const QByteArray &content)
{
    if (std::optional<RunError> problem = saveTargetProblem(fileName))
        return problem;
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || !writeAll(file, content))
        return fileError(file, fileName);
    if (::fsync(file.handle()) != 0)
        return RunError{int(QFileDevice::WriteError), QString::fromLocal8Bit(std::strerror(errno)) +
                                                          QStringLiteral(": ") + fileName};
    if (!file.commit())
        return fileError(file, fileName);
    return std::nullopt;
}

} // namespace klx
