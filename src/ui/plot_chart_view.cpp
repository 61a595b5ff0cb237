/*
 * Draws one quantity of the session's plot recording over its visible span; quantity 0 takes the
 * position title and event captions. paintEvent first computes a Range of time from
 * PlotVisibleSpan and a value range padded around the samples in that span. It then draws the
 * scales, event lines and captions, the data line of each plotted axis, the cursor and the legend.
 * All placement goes through toWidget against plotArea, whose font-based margins are measured once
 * and re-measured after a font change. Dragging, the wheel and pointer motion do not change the
 * view themselves; they only emit panned, zoomed and cursorMoved. Every drawn string is laid out
 * once and kept in a cache.
 */
#include "ui/plot_chart_view.h"

#include "operation/plot_window.h"
#include "operation/session.h"
#include "ui/axis_ticks.h"
#include "ui/drawn_text.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>

namespace klx {

namespace {

const QColor kAxisColours[] = {QColor(0, 90, 200), QColor(0, 150, 70)};
// For example, one notch up gives a factor of 1/1.25 = 0.8, and two notches give 0.64.
constexpr double kWheelStep = 1.25; // span factor per wheel notch
// When the cache grows past this size it is emptied completely rather than trimmed.
constexpr qsizetype kTextCacheSize = 400;
// Clamping to this bound keeps int(pt.x()) and the painter's coordinates within range.
constexpr double kFarOut = 1e5; // pixels beyond the edge a line end may lie

QColor eventColour(PlotEventKind k)
{
    switch (k) {
    case PlotEventKind::DriveStart:
        return QColor(0, 150, 0);
    case PlotEventKind::DriveStop:
        return QColor(110, 110, 110);
    case PlotEventKind::ErrorRaised:
    case PlotEventKind::ErrorCleared:
        return QColor(220, 0, 0);
    case PlotEventKind::InputOn:
    case PlotEventKind::InputOff:
        return QColor(230, 120, 0);
    default:
        return QColor(140, 0, 160);
    }
}

// The samples shown: one before the span and one after, so the line reaches its edges.
std::pair<qsizetype, qsizetype> shownSamples(const PlotRecording &rec, double from, double to)
{
    // Stepping back one index and clamping to 0 and to the last sample keeps both ends inside the
    // recording. With no samples, last is -1, so loops over first..last do not run.
    const qsizetype first =
        std::max<qsizetype>(rec.firstSampleFrom(qint64(std::floor(from))) - 1, 0);
    const qsizetype last =
        std::min<qsizetype>(rec.firstSampleFrom(qint64(std::ceil(to)) + 1), rec.sampleCount() - 1);
    return {first, last};
}

} // namespace

PlotChartView::PlotChartView(const Session &session, int quantity, QWidget *parent)
    : QWidget(parent), s_(session), quantity_(quantity)
{
    setMinimumSize(320, 160);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setMouseTracking(true);
}

QRectF PlotChartView::plotArea() const
{
    // Measured once: the area is asked for at every point drawn.
    if (labelWidth_ < 0) {
        // Leaves room for an eight-character value label plus 10 pixels. textHeight_ is measured
        // at the same moment, so both always match the same font.
        labelWidth_ = fontMetrics().horizontalAdvance(QStringLiteral("-0000000")) + 10;
        textHeight_ = fontMetrics().height();
    }
    // The margins hold the value labels on the left, two text lines on top, and 2.4 lines at the
    // bottom for the tick labels and the time caption.
    return QRectF(rect()).adjusted(labelWidth_, 2 * textHeight_, -textHeight_, -2.4 * textHeight_);
}

PlotChartView::Range PlotChartView::range() const
{
    const PlotSpan span = PlotVisibleSpan(s_);
    // toMs is kept at least 1 ms past fromMs, so toWidget never divides by a zero time span.
    Range r{span.fromMs, std::max(span.toMs, span.fromMs + 1), 0, 0};
    const auto [first, last] = shownSamples(s_.plotData, r.fromMs, r.toMs);
    double low = std::numeric_limits<double>::max();
    double high = std::numeric_limits<double>::lowest();
    for (qsizetype i = first; i <= last; ++i) {
        for (int a = 0; a < (s_.plot.twoAxis ? 2 : 1); ++a) {
            const double v = plotValue(s_, s_.plotData.sample(i), a, quantity_);
            low = std::min(low, v);
            high = std::max(high, v);
        }
    }
    // With no samples, low is still the largest double and high the lowest; both become 0.
    if (low > high)
        low = high = 0;
    // The pad is 8% of the spread, but at least 2% of max(|high|, 1), so a flat line still gets a
    // non-zero value span. For example, a constant 100 gives a pad of 2 and a range of 98..102; a
    // constant 0 gives -0.02..0.02.
    const double pad = std::max((high - low) * 0.08, std::max(std::abs(high), 1.0) * 0.02);
    r.low = low - pad;
    r.high = high + pad;
    return r;
}

QPointF PlotChartView::toWidget(const Range &r, double ms, double value) const
{
    const QRectF a = plotArea();
    // The map is linear, with y flipped so larger values rise. For example, a 0..1000 ms span on
    // an area 500 px wide starting at x 80 puts 250 ms at x 80 + 0.25*500 = 205.
    return {a.left() + (ms - r.fromMs) / (r.toMs - r.fromMs) * a.width(),
            a.bottom() - (value - r.low) / (r.high - r.low) * a.height()};
}

double PlotChartView::timeAt(double x) const
{
    const PlotSpan span = PlotVisibleSpan(s_);
    const QRectF a = plotArea();
    // This is the inverse of toWidget's x over the visible span, without range()'s 1 ms guard. A
    // point left of the area gives a time before the span.
    return span.fromMs + (x - a.left()) / a.width() * (span.toMs - span.fromMs);
}

void PlotChartView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const Range r = range();
    // Only the data lines are smoothed: the straight lines look the same without, and
    // smoothing them every redraw would cost more than the data.
    drawScales(p, r);
    // The one-pixel margin keeps lines drawn exactly on the area's border from being clipped.
    p.setClipRect(plotArea().adjusted(-1, -1, 1, 1));
    // Event lines are drawn before the data lines, so the data lies on top of them.
    drawEvents(p, r);
    p.setRenderHint(QPainter::Antialiasing);
    for (int a = 0; a < (s_.plot.twoAxis ? 2 : 1); ++a)
        drawAxis(p, r, a);
    p.setRenderHint(QPainter::Antialiasing, false);
    // A cursor time outside the span draws nothing.
    if (s_.plot.cursorMs >= r.fromMs && s_.plot.cursorMs <= r.toMs) {
        p.setPen(QPen(palette().color(QPalette::Text), 1, Qt::DotLine));
        const double x = toWidget(r, s_.plot.cursorMs, 0).x();
        p.drawLine(QPointF(x, plotArea().top()), QPointF(x, plotArea().bottom()));
    }
    p.setClipping(false);
    drawLegend(p);
}

// Two points (lowest and highest) a pixel column, in time order within the column.
void PlotChartView::drawAxis(QPainter &p, const Range &r, int axis) const
{
    const PlotRecording &rec = s_.plotData;
    if (rec.sampleCount() == 0)
        return;
    const auto [first, last] = shownSamples(rec, r.fromMs, r.toMs);
    QPolygonF line;
    // The minimum int marks "no column yet", so the first flush adds no point.
    int column = std::numeric_limits<int>::min();
    QPointF low;
    QPointF high;
    auto flush = [&] {
        if (column == std::numeric_limits<int>::min())
            return;
        line << low;
        // The second point is added only when the column has more than one distinct extreme.
        if (high != low)
            line << high;
    };
    for (qsizetype i = first; i <= last; ++i) {
        const PlotSample &smp = rec.sample(i);
        QPointF pt = toWidget(r, double(smp.ms), plotValue(s_, smp, axis, quantity_));
        // The samples either side of the span may lie days away after a long pause.
        pt.setX(std::clamp(pt.x(), -kFarOut, width() + kFarOut));
        // When a new pixel column starts, the previous column's extremes are flushed and this
        // sample seeds the next column. For example, samples at (10.2, 50), (10.7, 80) and (10.9,
        // 30) leave low (10.7, 80) and high (10.9, 30), and those two points are added in that
        // order.
        if (int(pt.x()) != column) {
            flush();
            column = int(pt.x());
            low = high = pt;
            continue;
        }
        // A larger y lies lower on screen, so low keeps the point drawn lowest and high the one
        // drawn highest.
        if (pt.y() > low.y())
            low = pt;
        if (pt.y() < high.y())
            high = pt;
    }
    flush();
    p.setPen(QPen(kAxisColours[axis], 1.8));
    p.drawPolyline(line);
}

bool PlotChartView::shown(const PlotEvent &e, const Range &r) const
{
    // Events of axis 1 are hidden when only one axis is plotted.
    return e.ms >= r.fromMs && e.ms <= r.toMs && (s_.plot.twoAxis || e.axis != 1);
}

// The captions go on the position picture right of their line, or left of it near the right
// edge, stepping down when they would overlap.
QList<PlotChartView::EventCaption> PlotChartView::captions(const Range &r) const
{
    QList<EventCaption> out;
    // Only the position chart (quantity 0) gets captions.
    if (quantity_ != 0)
        return out;
    const PlotRecording &rec = s_.plotData;
    const QRectF a = plotArea();
    int row = 0;
    double lastLabelEnd = -1e9;
    for (qsizetype i = 0; i < rec.eventCount(); ++i) {
        const PlotEvent &e = rec.event(i);
        if (!shown(e, r))
            continue;
        const double x = toWidget(r, double(e.ms), 0).x();
        const QString caption = plotEventText(e);
        const QSizeF size = staticText(caption).size();
        QRectF box(x + 2, 0, size.width(), size.height());
        // A caption that would cross the area's right edge is moved to the left of its line.
        if (box.right() > a.right())
            box.moveRight(x - 2);
        // Rows cycle through four. For example, three captions that each start before the previous
        // end plus 4 px take rows 0, 1 and 2. The next one that clears that end goes back to row
        // 0.
        row = box.left() < lastLabelEnd ? (row + 1) % 4 : 0;
        box.moveTop(a.top() + 2 + row * textHeight_);
        lastLabelEnd = std::max(lastLabelEnd, box.right() + 4);
        out.append({{caption, box}, eventColour(e.kind)});
    }
    return out;
}

// Returns the same texts and boxes that drawEvents paints for the current range.
QList<DrawnText> PlotChartView::eventCaptions() const
{
    QList<DrawnText> out;
    for (const EventCaption &c : captions(range()))
        out.append(c.text);
    return out;
}

void PlotChartView::drawEvents(QPainter &p, const Range &r) const
{
    const PlotRecording &rec = s_.plotData;
    const QRectF a = plotArea();
    for (qsizetype i = 0; i < rec.eventCount(); ++i) {
        const PlotEvent &e = rec.event(i);
        if (!shown(e, r))
            continue;
        const double x = toWidget(r, double(e.ms), 0).x();
        p.setPen(QPen(eventColour(e.kind), 1, Qt::DashLine));
        p.drawLine(QPointF(x, a.top()), QPointF(x, a.bottom()));
    }
    for (const EventCaption &c : captions(r)) {
        p.setPen(c.colour);
        drawText(p, c.text.box, Qt::AlignLeft, c.text.text);
    }
}

void PlotChartView::drawScales(QPainter &p, const Range &r) const
{
    const QRectF a = plotArea();
    const QColor grid = gridColour(palette());
    const QColor text = palette().color(QPalette::Text);
    const double tStep = niceStep((r.toMs - r.fromMs) / 1000.0, 8);
    // Time lines sit at whole multiples of tStep seconds, starting with the first multiple at or
    // after the span start.
    for (double t = std::ceil(r.fromMs / 1000.0 / tStep) * tStep; t <= r.toMs / 1000.0;
         t += tStep) {
        const double x = toWidget(r, t * 1000.0, r.low).x();
        p.setPen(grid);
        p.drawLine(QPointF(x, a.top()), QPointF(x, a.bottom()));
        p.setPen(text);
        drawText(p, QRectF(x - 40, a.bottom() + 2, 80, 16), Qt::AlignHCenter,
                 QString::number(t, 'f', tStep < 1 ? 1 : 0));
    }
    const double vStep = niceStep(r.high - r.low, 5);
    // Value lines start at the first multiple of vStep at or above low.
    for (double v = std::ceil(r.low / vStep) * vStep; v <= r.high; v += vStep) {
        const double y = toWidget(r, r.fromMs, v).y();
        p.setPen(grid);
        p.drawLine(QPointF(a.left(), y), QPointF(a.right(), y));
        p.setPen(text);
        drawText(p, QRectF(0, y - 8, a.left() - 4, 16), Qt::AlignRight | Qt::AlignVCenter,
                 QString::number(std::abs(v) < vStep / 2 ? 0.0 : v, 'g', 7));
    }
    p.setPen(QColor(160, 160, 160));
    p.drawRect(a);
    p.setPen(text);
    drawText(p, QRectF(a.left(), a.bottom() + 18, a.width(), 18), Qt::AlignHCenter,
             QStringLiteral("Time (s)"));
    drawText(p, QRectF(a.left(), 2, a.width(), textHeight_), Qt::AlignLeft,
             quantity_ == 0 ? s_.plot.positionTitle : s_.plot.speedTitle);
}

void PlotChartView::drawLegend(QPainter &p) const
{
    const QRectF a = plotArea();
    // The legend starts 80 px left of the right edge for two entries and 40 px for one; each entry
    // takes 40 px.
    QPointF at(a.right() - (s_.plot.twoAxis ? 80 : 40), 4);
    for (int k = 0; k < (s_.plot.twoAxis ? 2 : 1); ++k) {
        p.setPen(QPen(kAxisColours[k], 2));
        p.drawLine(at + QPointF(0, 7), at + QPointF(18, 7));
        p.setPen(palette().color(QPalette::Text));
        drawText(p, QRectF(at + QPointF(22, 0), QSizeF(16, 16)), Qt::AlignLeft | Qt::AlignVCenter,
                 k == 0 ? QStringLiteral("X") : QStringLiteral("Y"));
        at += QPointF(40, 0);
    }
}

void PlotChartView::drawText(QPainter &p, const QRectF &box, Qt::Alignment align,
                             const QString &text) const
{
    const QStaticText &laid = staticText(text);
    const QSizeF size = laid.size();
    double x = box.left();
    // Horizontal centring takes precedence over right alignment. Vertically, text is centred only
    // with AlignVCenter; otherwise it starts at the box's top.
    if (align & Qt::AlignHCenter)
        x = box.center().x() - size.width() / 2;
    else if (align & Qt::AlignRight)
        x = box.right() - size.width();
    const double y = align & Qt::AlignVCenter ? box.center().y() - size.height() / 2 : box.top();
    p.drawStaticText(QPointF(x, y), laid);
}

const QStaticText &PlotChartView::staticText(const QString &text) const
{
    // Callers use the returned reference before calling again, because a later call can clear the
    // cache.
    if (texts_.size() > kTextCacheSize)
        texts_.clear();
    auto it = texts_.find(text);
    if (it == texts_.end()) {
        it = texts_.insert(text, QStaticText(text));
        it->setTextFormat(Qt::PlainText);
        // The text is laid out with the widget's current font. changeEvent empties the cache when
        // that font changes.
        it->prepare(QTransform(), font());
    }
    return *it;
}

void PlotChartView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        texts_.clear();
        // Setting -1 makes the next plotArea call measure the margins again with the new font.
        labelWidth_ = -1;
    }
    QWidget::changeEvent(event);
}

void PlotChartView::mouseMoveEvent(QMouseEvent *event)
{
    const double x = event->position().x();
    if (dragging_) {
        const QRectF a = plotArea();
        const PlotSpan span = PlotVisibleSpan(s_);
        // Dragging right by a fraction of the area's width pans back by that fraction of the span.
        // For example, a 50 px drag on a 500 px area over a 10000 ms span emits -1000.
        emit panned(-(x - dragX_) / a.width() * (span.toMs - span.fromMs));
        dragX_ = x;
    }
    // Outside the plot area, -1 is emitted to mean that there is no cursor.
    if (plotArea().contains(event->position()))
        emit cursorMoved(timeAt(x));
    else
        emit cursorMoved(-1);
}

void PlotChartView::mousePressEvent(QMouseEvent *event)
{
    // Only a left press inside the area starts a drag, but a release of any button ends it.
    if (event->button() != Qt::LeftButton || !plotArea().contains(event->position()))
        return;
    dragging_ = true;
    dragX_ = event->position().x();
    setCursor(Qt::ClosedHandCursor);
}

void PlotChartView::mouseReleaseEvent(QMouseEvent *)
{
    dragging_ = false;
    unsetCursor();
}

void PlotChartView::wheelEvent(QWheelEvent *event)
{
    // One notch is 120 units, and integer division drops partial notches. For example, a delta of
    // 60 gives 0, and the event is left unaccepted.
    const int notches = event->angleDelta().y() / 120;
    if (notches == 0)
        return;
    // The zoom is centred on the time under the pointer. Positive deltas give factors below 1, for
    // example 1.25^-2 = 0.64 for two notches.
    emit zoomed(std::pow(kWheelStep, -notches), timeAt(event->position().x()));
    event->accept();
}

void PlotChartView::leaveEvent(QEvent *)
{
    // Leaving the widget clears the cursor the same way as moving outside the plot area.
    emit cursorMoved(-1);
}

} // namespace klx
