#include "core/printable_text.h"

#include <gtest/gtest.h>

#include <QList>

using namespace klx;

namespace {

TEST(PrintableText, ControlCharactersAreShownEscapedAndTheRestKept)
{
    struct Case
    {
        QString text;
        bool keepNewlines;
        QString shown;
    };
    const QList<Case> cases{
        {QStringLiteral("QT850KW Ver1.20  2 1"), false, QStringLiteral("QT850KW Ver1.20  2 1")},
        // A window title, a cleared screen and concealed text; bell and DEL.
        {QStringLiteral("\x1b]0;pw\a"), false, QStringLiteral("\\x1B]0;pw\\x07")},
        {QStringLiteral("\x1b[2J\x1b[8mV\x7f"), false, QStringLiteral("\\x1B[2J\\x1B[8mV\\x7F")},
        // C1 controls (CSI) as the Latin-1 line gives them; other Latin-1 letters stay.
        {QString(QChar(0x9B)) + QStringLiteral("2J \u00e9"), false,
         QStringLiteral("\\x9B2J \u00e9")},
        {QStringLiteral("a\r\nb\tc"), false, QStringLiteral("a\\x0D\\x0Ab\\x09c")},
        {QStringLiteral("a\nb\rc"), true, QStringLiteral("a\nb\\x0Dc")},
        {QStringLiteral("<h1>V</h1>"), false, QStringLiteral("<h1>V</h1>")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(escapeControls(c.text, c.keepNewlines), c.shown) << c.shown.toStdString();
}

} // namespace
