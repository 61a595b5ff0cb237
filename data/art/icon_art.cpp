/*
 * Draws the application icon with a QPainter. paintAppIcon holds the one drawing, with every
 * coordinate a fraction of the size. drawAppIcon renders it into a bitmap and writeAppIconSvg
 * records it as SVG, so both show the same picture.
 */
#include "icon_art.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSvgGenerator>

#include <cmath>

namespace {

void arrow(QPainter &p, QPointF from, QPointF to, double head)
{
    p.drawLine(from, to);
    // d is the unit direction of the shaft and n is perpendicular to it. The tip reaches 0.2 head
    // past `to`, and its base lies one head back, 0.6 head to each side.
    const QPointF d = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
    const QPointF n(-d.y(), d.x());
    QPainterPath tip;
    tip.moveTo(to + d * head * 0.2);
    tip.lineTo(to - d * head + n * head * 0.6);
    tip.lineTo(to - d * head - n * head * 0.6);
    tip.closeSubpath();
    p.fillPath(tip, p.pen().color());
}

} // namespace

void paintAppIcon(QPainter &p, double s)
{
    // At s = 16 the pens are 1.44 wide and the corner radius is 2.88, so the picture scales with
    // no fixed pixel values.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 50, 120));
    p.drawRoundedRect(QRectF(0.5, 0.5, s - 1, s - 1), s * 0.18, s * 0.18);
    p.setPen(QPen(QColor(120, 230, 120), s * 0.09, Qt::SolidLine, Qt::RoundCap));
    arrow(p, QPointF(s * 0.18, s * 0.78), QPointF(s * 0.84, s * 0.78), s * 0.16);
    p.setPen(QPen(QColor(255, 200, 60), s * 0.09, Qt::SolidLine, Qt::RoundCap));
    arrow(p, QPointF(s * 0.22, s * 0.82), QPointF(s * 0.22, s * 0.16), s * 0.16);
    p.setBrush(QColor(255, 70, 60));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(s * 0.6, s * 0.42), s * 0.11, s * 0.11);
}

QImage drawAppIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    // The transparent fill keeps the rounded corners clear, since the tile does not cover them.
    image.fill(Qt::transparent);
    QPainter p(&image);
    paintAppIcon(p, size);
    return image;
}

bool writeAppIconSvg(const QString &path)
{
    constexpr int kSize = 128;
    QBuffer buffer;
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(kSize, kSize));
    svg.setViewBox(QRect(0, 0, kSize, kSize));
    svg.setTitle(QStringLiteral("klx"));
    QPainter p;
    // Drawing happens between begin and end, which writes the SVG into buffer; a failure of either
    // returns false before any file is touched.
    if (!p.begin(&svg))
        return false;
    paintAppIcon(p, kSize);
    if (!p.end())
        return false;
    // The generator writes the painter's unset font as font-size="-1" on every group, which
    // is no valid SVG; the icon has no text.
    static const QRegularExpression font(QStringLiteral("\\s*font-[a-z]+=\"[^\"]*\""));
    const QByteArray text = QString::fromUtf8(buffer.data()).remove(font).toUtf8();
    QSaveFile file(path);
    // QSaveFile replaces the file only when commit succeeds, so a failed or short write leaves any
    // earlier file in place.
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit();
}
