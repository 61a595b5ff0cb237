#pragma once

#include <QColor>
#include <QFontMetricsF>
#include <QList>
#include <QPalette>
#include <QPointF>
#include <QRectF>
#include <QString>

namespace klx {

// A text of a picture and the box it is drawn in, measured with the picture's font: the
// pictures lay their texts out first, so that none runs past the edge or into another.
struct DrawnText
{
    QString text;
    QRectF box;
};

// The box a text needs with its left edge at `x` and its top at `y`.
inline QRectF textBox(const QFontMetricsF &metrics, const QString &text, double x, double y)
{
    return QRectF(x, y, metrics.horizontalAdvance(text), metrics.height());
}

// Moves `box` inside `bounds` as far as it fits.
inline QRectF keptInside(QRectF box, const QRectF &bounds)
{
    if (box.right() > bounds.right())
        box.moveRight(bounds.right());
    if (box.left() < bounds.left())
        box.moveLeft(bounds.left());
    if (box.bottom() > bounds.bottom())
        box.moveBottom(bounds.bottom());
    if (box.top() < bounds.top())
        box.moveTop(bounds.top());
    return box;
}

// The grid lines of a picture: a faint step from its background towards its text, so they
// stay faint on a dark desktop too.
inline QColor gridColour(const QPalette &palette)
{
    const QColor base = palette.color(QPalette::Base);
    const QColor text = palette.color(QPalette::Text);
    const auto mix = [](int a, int b) { return (a * 88 + b * 12) / 100; };
    return QColor(mix(base.red(), text.red()), mix(base.green(), text.green()),
                  mix(base.blue(), text.blue()));
}

} // namespace klx
