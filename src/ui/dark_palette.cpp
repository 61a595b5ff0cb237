/*
 * Builds a dark QPalette from fixed colours: grey windows and buttons, darker entry bases, light
 * text, a blue highlight and link colour, and mid grey for placeholders and disabled text.
 */
#include "ui/dark_palette.h"

#include <QColor>

namespace klx {

QPalette darkDesktopPalette()
{
    const QColor window(53, 53, 53);
    const QColor base(35, 35, 35);
    const QColor text(230, 230, 230);
    const QColor faint(128, 128, 128);
    const QColor highlight(42, 130, 218);
    // The one-colour constructor calculates every role from this grey; the calls after it override
    // the roles that must differ.
    QPalette p(window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, faint);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, QColor(255, 80, 80));
    p.setColor(QPalette::Link, highlight);
    p.setColor(QPalette::Highlight, highlight);
    p.setColor(QPalette::HighlightedText, Qt::white);
    // Only these three text roles are set to mid grey in the Disabled group.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, faint);
    return p;
}

} // namespace klx
