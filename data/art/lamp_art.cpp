/*
 * Draws the 32-pixel lamp: a grey bezel disc, a glass disc shaded by a radial gradient, and a
 * translucent white highlight. drawLamp(bool) only chooses the red or grey colours.
 */
#include "lamp_art.h"

#include <QPainter>
#include <QRadialGradient>

namespace {

constexpr int kSize = 32;

QImage drawLamp(const QColor &centre, const QColor &rim, const QColor &bezel)
{
    QImage image(kSize, kSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(bezel);
    p.drawEllipse(QRectF(1, 1, kSize - 2, kSize - 2));
    // The gradient centre sits at (12.8, 12.16), above and left of the middle, with radius 16, so
    // the glass looks lit from the upper left.
    QRadialGradient glass(QPointF(kSize * 0.4, kSize * 0.38), kSize * 0.5);
    glass.setColorAt(0.0, centre.lighter(150));
    glass.setColorAt(0.45, centre);
    glass.setColorAt(1.0, rim);
    p.setBrush(glass);
    p.drawEllipse(QRectF(4, 4, kSize - 8, kSize - 8));
    p.setBrush(QColor(255, 255, 255, 110)); // reflection
    p.drawEllipse(QRectF(kSize * 0.3, kSize * 0.22, kSize * 0.26, kSize * 0.16));
    return image;
}

} // namespace

QImage drawLamp(bool on)
{
    if (on)
        return drawLamp(QColor(255, 40, 30), QColor(150, 0, 0), QColor(70, 70, 70));
    return drawLamp(QColor(110, 110, 105), QColor(45, 45, 45), QColor(70, 70, 70));
}
