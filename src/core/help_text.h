#pragma once

#include <QCommandLineParser>
#include <QString>

namespace klx {

// The parser's help text with the program's name on its usage line, not the path it was
// started by (the text also makes the manual page).
QString helpTextNamed(const QCommandLineParser &parser, const QString &program);

} // namespace klx
