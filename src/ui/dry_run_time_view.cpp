/*
 * Plots each axis' position in user units against time from a DryRunRecord held by reference, with
 * the selected segment drawn over its axis. refresh() takes the total time and the position range
 * from the samples, and measure() then sizes the margins from the tick labels. The ticks,
 * toWidget() and the margins all read totalMs_, low_ and high_, so refresh must run before they
 * match a new result. Painting draws grid, frame and scale texts, then the clipped traces, then
 * the legend. A press inside the plot emits the time under it in milliseconds.
 */
#include "ui/dry_run_time_view.h"

#include "operation/dry_run_record.h"
#include "ui/axis_ticks.h"
#include "ui/drawn_text.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace klx {

namespace {

// Trace colours for axis 0 and axis 1; the legend uses the same array by entry index.
const QColor kAxisColours[] = {QColor(0, 90, 200), QColor(0, 150, 70)};
const QColor kSelected(220, 0, 0);
constexpr int kGap = 4; // between a scale's numbers and the frame
// Length in pixels of the line sample drawn before each legend name.
constexpr int kLegendLine = 18;

} // namespace

DryRunTimeView::DryRunTimeView(const DryRunRecord &record, QWidget *parent)
    : QWidget(parent), r_(record)
{
    setMinimumSize(280, 200);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    measure();
}

void DryRunTimeView::refresh()
{
    // At least 1 ms, so toWidget never divides by zero and the time ticks have a span.
    totalMs_ = std::max<double>(r_.result.totalMs, 1);
    // The range starts at 0, so position 0 stays inside it even when every position is positive.
    low_ = 0;
    high_ = 0;
    for (const DryRunSample &s : r_.result.samples) {
        // Y counts only in two-axis records.
        for (int a = 0; a < (r_.twoAxis ? 2 : 1); ++a) {
            low_ = std::min(low_, s.position[a] * r_.unitsPerPulse[a]);
            high_ = std::max(high_, s.position[a] * r_.unitsPerPulse[a]);
        }
    }
    // Pads 5% of the span, at least 0.05 units; e.g. 0..20 becomes -1..21.
    const double pad = std::max(high_ - low_, 1.0) * 0.05;
    low_ -= pad;
    high_ += pad;
    measure();
    update();
}

double DryRunTimeView::timeStep() const
{
    // The time scale counts in seconds, so niceStep gets the run's length divided by 1000.
    return niceStep(totalMs_ / 1000.0, 6);
}

double DryRunTimeView::positionStep() const
{
    return niceStep(high_ - low_, 5);
}

// The seconds of each grid line, and the positions of each (0 exactly, not a rounding left).
QList<std::pair<double, QString>> DryRunTimeView::timeTicks() const
{
    QList<std::pair<double, QString>> ticks;
    const double step = timeStep();
    // The 1e-9 lets a last tick that lands on the end survive rounding in the repeated additions.
    for (double t = 0; t <= totalMs_ / 1000.0 + 1e-9; t += step)
        ticks.append({t, QString::number(t, 'g', 6)});
    return ticks;
}

QList<std::pair<double, QString>> DryRunTimeView::positionTicks() const
{
    QList<std::pair<double, QString>> ticks;
    const double step = positionStep();
    // Starts at the first multiple of step at or above low_. Repeated additions can leave a tiny
    // value where 0 belongs, so anything within half a step of 0 prints as 0.
    for (double v = std::ceil(low_ / step) * step; v <= high_; v += step)
        ticks.append({v, QString::number(std::abs(v) < step / 2 ? 0.0 : v, 'g', 6)});
    return ticks;
}

// Room on the left for the widest position, on the right for half the last time, below for
// the times and the caption; measured once a result or font, not at every point drawn.
void DryRunTimeView::measure()
{
    const QFontMetricsF metrics(font());
    line_ = metrics.height();
    left_ = 0;
    // The widest position label sets the left margin.
    for (const auto &tick : positionTicks())
        left_ = std::max(left_, metrics.horizontalAdvance(tick.second));
    left_ += 2 * kGap;
    right_ = line_;
    const QList<std::pair<double, QString>> times = timeTicks();
    // Time labels are centred on their lines, so the last reaches half its width past the plot's
    // right edge.
    if (!times.isEmpty())
        right_ = std::max(right_, metrics.horizontalAdvance(times.last().second) / 2 + kGap);
}

QRectF DryRunTimeView::plotArea() const
{
    // Two text lines and two gaps below hold the time numbers and the caption.
    return QRectF(rect()).adjusted(left_, line_, -right_, -(2 * line_ + 2 * kGap));
}

void DryRunTimeView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        measure();
}

QList<DrawnText> DryRunTimeView::texts() const
{
    return scaleTexts() + legendTexts();
}

QList<DrawnText> DryRunTimeView::scaleTexts() const
{
    const QFontMetricsF metrics(font());
    const QRectF a = plotArea();
    QList<DrawnText> texts;
    for (const auto &[t, text] : timeTicks()) {
        QRectF box = textBox(metrics, text, 0, a.bottom() + kGap / 2);
        // Each time label is centred on its grid line.
        box.moveLeft(toWidget(t * 1000.0, low_).x() - box.width() / 2);
        texts.append({text, box});
    }
    for (const auto &[v, text] : positionTicks()) {
        QRectF box = textBox(metrics, text, 0, 0);
        // Position labels end a gap left of the frame and are centred on their line, then kept
        // inside the widget at the top and bottom.
        box.moveRight(a.left() - kGap);
        box.moveTop(toWidget(0, v).y() - box.height() / 2);
        texts.append({text, keptInside(box, QRectF(rect()))});
    }
    const QString caption = QStringLiteral("Time (s)");
    // The caption sits one line below the time numbers, centred under the plot.
    QRectF box = textBox(metrics, caption, 0, a.bottom() + kGap + metrics.height());
    box.moveLeft(a.center().x() - box.width() / 2);
    texts.append({caption, box});
    return texts;
}

// The legend's names, right-aligned in the top of the picture, each after its line.
QList<DrawnText> DryRunTimeView::legendTexts() const
{
    // Entries in order X, Y for two axes, then the selected register; drawLegend picks each colour
    // from this order.
    QStringList names = {QStringLiteral("X")};
    if (r_.twoAxis)
        names << QStringLiteral("Y");
    if (r_.selectedSegment >= 0 && r_.selectedSegment < r_.segments.size())
        names << QStringLiteral("REG %1").arg(r_.segments[r_.selectedSegment].reg);
    const QFontMetricsF metrics(font());
    double width = 0;
    for (const QString &name : names)
        width += kLegendLine + kGap + metrics.horizontalAdvance(name) + 3 * kGap;
    const QRectF a = plotArea();
    double x = a.right() - width;
    QList<DrawnText> texts;
    for (const QString &name : names) {
        const QRectF box = textBox(metrics, name, x + kLegendLine + kGap, a.top() + kGap);
        texts.append({name, box});
        x = box.right() + 3 * kGap;
    }
    return texts;
}

QPointF DryRunTimeView::toWidget(double ms, double position) const
{
    const QRectF a = plotArea();
    // Linear in both directions: 0 ms at the left edge and totalMs_ at the right, low_ at the
    // bottom and high_ at the top.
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
    // The clip leaves 2 px beyond the frame, so lines along its edges keep their width.
    p.setClipRect(plotArea().adjusted(-2, -2, 2, 2));
    const qsizetype last = r_.result.samples.size() - 1;
    for (int a = 0; a < (r_.twoAxis ? 2 : 1); ++a) {
        p.setPen(QPen(kAxisColours[a], 1.8));
        drawAxis(p, a, 0, last);
    }
    // Drawn again over its axis' trace, with seg.axis choosing which axis and seg.first..seg.last
    // the samples.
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
    // Grid lines first, so the frame, texts and traces draw over them.
    p.setPen(gridColour(palette()));
    for (const auto &tick : timeTicks()) {
        const double x = toWidget(tick.first * 1000.0, low_).x();
        p.drawLine(QPointF(x, a.top()), QPointF(x, a.bottom()));
    }
    for (const auto &tick : positionTicks()) {
        const double y = toWidget(0, tick.first).y();
        p.drawLine(QPointF(a.left(), y), QPointF(a.right(), y));
    }
    p.setPen(QColor(160, 160, 160));
    p.drawRect(a);
    p.setPen(palette().color(QPalette::Text));
    for (const DrawnText &t : scaleTexts())
        p.drawText(t.box, Qt::AlignLeft | Qt::AlignTop, t.text);
}

void DryRunTimeView::drawLegend(QPainter &p) const
{
    const QList<DrawnText> names = legendTexts();
    for (qsizetype k = 0; k < names.size(); ++k) {
        const QRectF &box = names[k].box;
        // The entry after the axis names is the selected register; X and Y take kAxisColours[0]
        // and [1] by their place in the list.
        const bool selected = k == (r_.twoAxis ? 2 : 1);
        p.setPen(selected ? QPen(kSelected, 3) : QPen(kAxisColours[k], 2));
        const double y = box.center().y();
        p.drawLine(QPointF(box.left() - kGap - kLegendLine, y), QPointF(box.left() - kGap, y));
        p.setPen(palette().color(QPalette::Text));
        p.drawText(box, Qt::AlignLeft | Qt::AlignTop, names[k].text);
    }
}

void DryRunTimeView::mousePressEvent(QMouseEvent *event)
{
    const QRectF a = plotArea();
    if (!r_.hasResult || !a.contains(event->position()))
        return;
    // The offset from the plot's left edge is scaled to the run's milliseconds; e.g. half way
    // across a 4000 ms run gives 2000.
    emit timeClicked((event->position().x() - a.left()) / a.width() * totalMs_);
}

} // namespace klx
