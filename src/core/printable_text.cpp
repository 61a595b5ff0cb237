/*
 * Copies each UTF-16 unit, replacing C0, DEL and C1 codes with two upper-case hex digits after a
 * backslash and x, so ESC becomes "\x1B" and a tab "\x09".
 */
#include "core/printable_text.h"

namespace klx {

namespace {

bool isControl(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

} // namespace

QString escapeControls(const QString &text, bool keepNewlines)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!isControl(u) || (keepNewlines && u == u'\n'))
            out += c;
        else
            out += QStringLiteral("\\x") +
                   QString::number(uint(u), 16).rightJustified(2, u'0').toUpper();
    }
    return out;
}

} // namespace klx
