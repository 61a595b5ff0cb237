#include "ui/app_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace klx {

namespace {

void arrow(QPainter &p, QPointF from, QPointF to, double head)
{
    p.drawLine(from, to);
    const QPointF d = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
    const QPointF n(-d.y(), d.x());
    QPainterPath tip;
    tip.moveTo(to + d * head * 0.2);
    tip.lineTo(to - d * head + n * head * 0.6);
    tip.lineTo(to - d * head - n * head * 0.6);
    tip.closeSubpath();
    p.fillPath(tip, p.pen().color());
}

QPixmap draw(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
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
    return pm;
}

} // namespace

QIcon appIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64})
        icon.addPixmap(draw(size));
    return icon;
}

} // namespace klx
