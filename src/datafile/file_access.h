#pragma once

#include "core/error_line.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace klx {

// Why `fileName` cannot be replaced by a data file: it exists and is not a regular file
// (directly or through a link). Nothing when it is a regular file or does not exist.
std::optional<RunError> saveTargetProblem(const QString &fileName);

// Writes `content` to `fileName` through a copy beside it, which replaces the old file only
// after every byte was written and synced; a failure leaves the old file as it was. Targets
// that are not regular files are refused. Nothing on success, else the error naming the file.
std::optional<RunError> saveFile(const QString &fileName, const QByteArray &content);

} // namespace klx
