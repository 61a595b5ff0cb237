/*
 * Loads and saves data files with POSIX calls and QSaveFile, turning each failure into a RunError
 * that pairs a QFileDevice error kind with a message ending in the file name. Loading accepts only
 * a regular file no larger than kMaxDataFileBytes, checking before and after opening. Saving
 * refuses an existing target that is not a regular file, writes through a QSaveFile, syncs it to
 * disk and then commits.
 */
#include "datafile/file_access.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace klx {

namespace {

RunError errnoError(QFileDevice::FileError kind, int error, const QString &fileName)
{
    return {int(kind),
            QString::fromLocal8Bit(std::strerror(error)) + QStringLiteral(": ") + fileName};
}

RunError notRegular(const QString &fileName)
{
    return {int(QFileDevice::OpenError), QStringLiteral("Not a regular file: ") + fileName};
}

RunError tooLarge(const QString &fileName)
{
    return {int(QFileDevice::ReadError),
            QStringLiteral("Over 1 MB, too large for a data file: ") + fileName};
}

// Owns one descriptor and closes it when it leaves scope; a negative descriptor is not closed.
// Copying is deleted, so the descriptor is closed only once.
class Descriptor
{
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// Reads to the end, one byte past `limit` at most; false with errno set on a read error.
bool readUpTo(int fd, qint64 limit, QByteArray &content)
{
    // The buffer grows one 16 KiB chunk at a time and is cut back to the bytes actually read. The
    // loop ends once more than `limit` bytes are held, which the caller reports as too large.
    constexpr qint64 kChunk = 16 * 1024;
    content.clear();
    while (content.size() <= limit) {
        const qsizetype at = content.size();
        content.resize(at + kChunk);
        const ssize_t n = ::read(fd, content.data() + at, size_t(kChunk));
        content.resize(at + std::max<qsizetype>(n, 0));
        if (n == 0)
            return true;
        // An interrupted read is retried; a read of 0 bytes is the end of the file.
        if (n < 0 && errno != EINTR)
            return false;
    }
    return true;
}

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
        // A write of zero or fewer bytes stops with false, and the caller reports the file's own
        // error.
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

std::optional<RunError> loadFile(const QString &fileName, QByteArray &content)
{
    constexpr qint64 limit = kMaxDataFileBytes;
    // encodeName gives the local 8-bit path that the POSIX calls take.
    const QByteArray name = QFile::encodeName(fileName);
    struct stat st = {};
    // Checked before opening: opening a device may already act on it.
    if (::stat(name.constData(), &st) != 0)
        return errnoError(QFileDevice::OpenError, errno, fileName);
    if (!S_ISREG(st.st_mode))
        return notRegular(fileName);
    // Non-blocking: should a pipe have taken the file's place since, the open does not wait.
    const Descriptor file(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.fd() < 0)
        return errnoError(QFileDevice::OpenError, errno, fileName);
    // The check is repeated on the open descriptor, since the path may name something else by the
    // time of opening.
    if (::fstat(file.fd(), &st) != 0 || !S_ISREG(st.st_mode))
        return notRegular(fileName);
    if (st.st_size > limit)
        return tooLarge(fileName);
    if (!readUpTo(file.fd(), limit, content))
        return errnoError(QFileDevice::ReadError, errno, fileName);
    // The size is checked again after reading, since the fstat size may be out of date by then.
    if (content.size() > limit)
        return tooLarge(fileName);
    return std::nullopt;
}

std::optional<RunError> saveTargetProblem(const QString &fileName)
{
    struct stat st = {};
    // A target that does not exist, or is a regular file, is accepted; anything else, such as a
    // directory, is refused before QSaveFile touches it.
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
    // The data are synced to disk before commit replaces the target, so the new file is complete
    // once it takes the name.
    if (::fsync(file.handle()) != 0)
        return RunError{int(QFileDevice::WriteError), QString::fromLocal8Bit(std::strerror(errno)) +
                                                          QStringLiteral(": ") + fileName};
    if (!file.commit())
        return fileError(file, fileName);
    return std::nullopt;
}

} // namespace klx
