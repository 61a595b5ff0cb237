#pragma once

#include <QString>

#include <functional>

namespace klx {

class Session;

// Writes the text to a file, replacing an old one only once every byte is written; the
// reason when it fails.
QString writeCsvFile(const QString &fileName, const QString &text);

// Asks where to save a CSV file and writes what `makeText` builds there; a failure is
// shown. Nothing is built when the operator cancels.
void SaveCsvAs(Session &s, const std::function<QString()> &makeText);

} // namespace klx
