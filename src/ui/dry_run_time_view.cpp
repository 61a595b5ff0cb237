#include "ui/dry_run_time_view.h"

#include "operation/dry_run_record.h"
#include "ui/axis_ticks.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace klx {

namespace {

const QColor kAxisColours[] = {QColor(0, 90, 200), QColor(0, 150, 70)};
const QColor kSelected(220, 0, 0);

} // namespace

DryRunTimeView::DryRunTimeView(const DryRunRecord &record, QWidget *parent)
    : QWidget(parent), r_(record)
{
    setMinimumSize(280, 200);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

void DryRunTimeView::refresh()
{
    totalMs_ = std::max<double>(r_.result.totalMs, 1);
    low_ = 0;
    high_ = 0;
    for (const DryRunSample &s : r_.result.samples) {
        for (int a = 0; a < (r_.twoAxis ? 2 : 1); ++a) {
            low_ = std::min(low_, s.position[a] * r_.unitsPerPulse[a]);
            high_ = std::max(high_, s.position[a] * r_.unitsPerPulse[a]);
        }
    }
    const double pad = std::max(high_ - low_, 1.0) * 0.05;
    low_ -= pad;
    high_ += pad;
    update();
}

QRectF DryRunTimeView::plotArea() const
{
    const int text = fontMetrics().height();
    return QRectF(rect()).adjusted(fontMetrics().horizontalAdvance(QStringLiteral("-000000")) + 8,
                                   text, -text, -2.5 * text);
}

QPointF DryRunTimeView::toWidget(double ms, double position) const
{
    const QRectF a = plotArea();
    return {a.left() + ms / totalMs_ * a.width(),
            a.bottom() - (position - low_) / (high_ - low_) * a.height()};
}

void DryRunTimeView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    drawScales(p);
    if (!r_.hasResult || r_.result.samples.isEmpty())
        return;
    p.setClipRect(plotArea().adjusted(-2, -2, 2, 2));
    const qsizetype last = r_.result.samples.size() - 1;
    for (int a = 0; a < (r_.twoAxis ? 2 : 1); ++a) {
        p.setPen(QPen(kAxisColours[a], 1.8));
        drawAxis(p, a, 0, last);
    }
    if (r_.selectedSegment >= 0 && r_.selectedSegment < r_.segments.size()) {
        const DryRunSegment &seg = r_.segments[r_.selectedSegment];
        p.setPen(QPen(kSelected, 3.5));
        drawAxis(p, seg.axis, seg.first, seg.last);
    }
    p.setClipping(false);
    drawLegend(p);
}

void DryRunTimeView::drawAxis(QPainter &p, int axis, qsizetype first, qsizetype last) const
{
    QPolygonF line;
    for (qsizetype i = first; i <= last; ++i) {
        const DryRunSample &s = r_.result.samples[i];
        line << toWidget(s.ms, s.position[axis] * r_.unitsPerPulse[axis]);
    }
    p.drawPolyline(line);
}

void DryRunTimeView::drawScales(QPainter &p) const
{
    const QRectF a = plotArea();
    const QColor grid(225, 225, 225);
    const QColor text = palette().color(QPalette::Text);
    const double tStep = niceStep(totalMs_ / 1000.0, 6);
    for (double t = 0; t <= totalMs_ / 1000.0 + 1e-9; t += tStep) {
        const double x = toWidget(t * 1000.0, low_).x();
        p.setPen(grid);
        p.drawLine(QPointF(x, a.top()), QPointF(x, a.bottom()));
        p.setPen(text);
        p.drawText(QRectF(x - 40, a.bottom() + 2, 80, 16), Qt::AlignHCenter,
                   QString::number(t, 'g', 6));
    }
    const double pStep = niceStep(high_ - low_, 5);
    for (double v = std::ceil(low_ / pStep) * pStep; v <= high_; v += pStep) {
        const double y = toWidget(0, v).y();
        p.setPen(grid);
        p.drawLine(QPointF(a.left(), y), QPointF(a.right(), y));
        p.setPen(text);
        p.drawText(QRectF(0, y - 8, a.left() - 4, 16), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(std::abs(v) < pStep / 2 ? 0.0 : v, 'g', 6));
    }
    p.setPen(QColor(160, 160, 160));
    p.drawRect(a);
    p.setPen(text);
    p.drawText(QRectF(a.left(), a.bottom() + 18, a.width(), 18), Qt::AlignHCenter,
               QStringLiteral("Time (s)"));
}

void DryRunTimeView::drawLegend(QPainter &p) const
{
    const QRectF a = plotArea();
    QPointF at = a.topRight() + QPointF(-130, 6);
    const int axes = r_.twoAxis ? 2 : 1;
    for (int k = 0; k < axes; ++k) {
        p.setPen(QPen(kAxisColours[k], 2));
        p.drawLine(at + QPointF(0, 6), at + QPointF(18, 6));
        p.setPen(palette().color(QPalette::Text));
        p.drawText(at + QPointF(22, 11), k == 0 ? QStringLiteral("X") : QStringLiteral("Y"));
        at += QPointF(40, 0);
    }
    if (r_.selectedSegment >= 0 && r_.selectedSegment < r_.segments.size()) {
        const DryRunSegment &seg = r_.segments[r_.selectedSegment];
        p.setPen(QPen(kSelected, 3));
        p.drawLine(at + QPointF(0, 6), at + QPointF(18, 6));
        p.setPen(palette().color(QPalette::Text));
        p.drawText(at + QPointF(22, 11), QStringLiteral("REG %1").arg(seg.reg));
    }
}

void DryRunTimeView::mousePressEvent(QMouseEvent *event)
{
    const QRectF a = plotArea();
    if (!r_.hasResult || !a.contains(event->position()))
        return;
    emit timeClicked((event->position().x() - a.left()) / a.width() * totalMs_);
}

} // namespace klx
