#pragma once

#include "core/run_error.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace klx {

// The most a data file may hold. Real ones are a few kilobytes (two parameter blocks and up
// to 64 program lines); anything larger is no data file and is not read into memory.
inline constexpr qint64 kMaxDataFileBytes = 1024 * 1024;

// Why `fileName` cannot be replaced by a data file: it exists and is not a regular file
// (directly or through a link). Nothing when it is a regular file or does not exist.
std::optional<RunError> saveTargetProblem(const QString &fileName);

// Writes `content` to `fileName` through a copy beside it, which replaces the old file only
// after every byte was written and synced; a failure leaves the old file as it was. Targets
// that are not regular files are refused. Nothing on success, else the error naming the file.
std::optional<RunError> saveFile(const QString &fileName, const QByteArray &content);

// Reads the regular file `fileName` (or the one a link names) of at most kMaxDataFileBytes into
// `content`. Anything else is refused before it is read, and a pipe or a device is never
// opened, so reading never waits for a writer. Nothing on success, else the error naming the
// file.
std::optional<RunError> loadFile(const QString &fileName, QByteArray &content);

} // namespace klx
