/*
 * Rewrites the program path on the usage line to a given name.
 */
#include "core/help_text.h"

namespace klx {

QString helpTextNamed(const QCommandLineParser &parser, const QString &program)
{
    QString text = parser.helpText();
    const qsizetype firstLineEnd = text.indexOf(QLatin1Char('\n'));
    const qsizetype nameEnd = text.indexOf(QLatin1String(" [options]"));
    // Only when " [options]" lies on the first line: "Usage: /opt/bin/tool [options]" becomes
    // "Usage: tool [options]".
    if (text.startsWith(QLatin1String("Usage: ")) && nameEnd > 0 && nameEnd < firstLineEnd)
        text.replace(0, nameEnd, QStringLiteral("Usage: ") + program);
    return text;
}

} // namespace klx
