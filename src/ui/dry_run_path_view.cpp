/*
 * Draws a dry run's X-Y path from a DryRunRecord that the view reads only through a reference, so
 * the record must outlive the widget. refresh() takes the user-unit bounds from the samples, then
 * measure() sizes the margins from those bounds' numbers. toWidget() maps user points into
 * plotArea() with one scale for both axes. paintEvent draws the frame and scale texts, then each
 * segment with the selected one last, then the start and end marks. texts() returns the same boxes
 * the painting uses. A press near a stretch emits segmentClicked with that segment's index.
 */
#include "ui/dry_run_path_view.h"

#include "operation/dry_run_record.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace klx {

namespace {

constexpr int kGap = 4; // between a scale's numbers and the frame
// How far, in widget pixels, a press may land from a stretch and still pick it; segmentNear starts
// its search from this distance, so presses farther away pick nothing.
constexpr double kClickPixels = 6.0;
// Chosen by register number modulo the count, so registers 0 and 5 share the first colour.
const QColor kColours[] = {QColor(0, 90, 200), QColor(0, 150, 70), QColor(200, 100, 0),
                           QColor(140, 40, 170), QColor(0, 140, 150)};

// Distance from p to the closed segment a-b. t projects p onto the line and is clamped to [0,1] so
// the nearest point stays between the ends; a zero-length segment measures to a. E.g. p=(5,3),
// a=(0,0), b=(10,0) gives t=0.5 and distance 3.
double distanceToLine(QPointF p, QPointF a, QPointF b)
{
    const QPointF d = b - a;
    const double len2 = QPointF::dotProduct(d, d);
    const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(p - a, d) / len2, 0.0, 1.0) : 0.0;
    const QPointF q = a + t * d - p;
    return std::hypot(q.x(), q.y());
}

void drawArrow(QPainter &p, QPointF at, QPointF direction)
{
    // Tip 6 px ahead of `at`, base 5 px behind and 8 px wide; a near-zero direction has no way to
    // point, so nothing is drawn.
    const double len = std::hypot(direction.x(), direction.y());
    if (len < 1e-9)
        return;
    const QPointF u = direction / len;
    const QPointF n(-u.y(), u.x());
    QPolygonF head;
    head << at + 6 * u << at - 5 * u + 4 * n << at - 5 * u - 4 * n;
    p.drawPolygon(head);
}

// The point half way along a line and the direction of the piece it lies on.
std::pair<QPointF, QPointF> halfWay(const QPolygonF &line)
{
    // The first pass sums the piece lengths and the second walks them until the remaining half
    // falls inside one. E.g. pieces of 4 and 6 give total 10 and left 5; the first is too short,
    // left becomes 1, and the point is a sixth of the way along the second.
    double total = 0;
    for (qsizetype i = 1; i < line.size(); ++i)
        total += QLineF(line[i - 1], line[i]).length();
    double left = total / 2;
    for (qsizetype i = 1; i < line.size(); ++i) {
        const QLineF piece(line[i - 1], line[i]);
        // The length > 0 test keeps pointAt from dividing by a zero length.
        if (piece.length() >= left && piece.length() > 0)
            return {piece.pointAt(left / piece.length()), line[i] - line[i - 1]};
        left -= piece.length();
    }
    // Reached when every piece has zero length or the line is a single point; the direction is
    // then zero and drawArrow draws no arrow.
    return {line.first(), line.last() - line.first()};
}

QString scaleText(double v)
{
    // Six significant digits, so the scale numbers stay short.
    return QString::number(v, 'g', 6);
}

} // namespace

DryRunPathView::DryRunPathView(const DryRunRecord &record, QWidget *parent)
    : QWidget(parent), r_(record)
{
    // measure() runs here so the margins exist before the first refresh or paint.
    setMinimumSize(240, 200);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    measure();
}

void DryRunPathView::refresh()
{
    // Cleared first, so an empty result leaves measure() and toWidget() in their no-bounds state,
    // which puts every point at the plot's centre.
    bounds_ = QRectF();
    if (r_.result.samples.isEmpty()) {
        measure();
        update();
        return;
    }
    // Scans every sample in user units for the smallest and largest X and Y.
    QPointF low = userPoint(0);
    QPointF high = low;
    for (qsizetype i = 1; i < r_.result.samples.size(); ++i) {
        const QPointF p = userPoint(i);
        low = {std::min(low.x(), p.x()), std::min(low.y(), p.y())};
        high = {std::max(high.x(), p.x()), std::max(high.y(), p.y())};
    }
    // A straight path still needs some width to be drawn in.
    const double pad = std::max({high.x() - low.x(), high.y() - low.y(), 1.0}) * 0.05;
    // Pads 5% of the larger span on each side, at least 0.05 units. E.g. a path from (0,0) to
    // (10,0) gives pad 0.5 and bounds X -0.5..10.5, Y -0.5..0.5.
    bounds_ = QRectF(low, high).adjusted(-pad, -pad, pad, pad);
    // The margins depend on the new bounds' numbers, so they are measured before the repaint.
    measure();
    update();
}

QPointF DryRunPathView::userPoint(qsizetype sample) const
{
    const DryRunSample &s = r_.result.samples[sample];
    // Positions are stored in pulses; each axis' unitsPerPulse turns them into user units. The
    // index is not checked, so callers keep it within the samples.
    return {s.position[0] * r_.unitsPerPulse[0], s.position[1] * r_.unitsPerPulse[1]};
}

// Room on the left for the widest number of the Y scale, below for a line of text; measured
// once a result or font, not at every point drawn.
void DryRunPathView::measure()
{
    const QFontMetricsF metrics(font());
    // The width of "Y" is the floor while there are no bounds; with bounds the wider of the two Y
    // scale end numbers can raise it.
    left_ = metrics.horizontalAdvance(QStringLiteral("Y"));
    if (!bounds_.isEmpty())
        left_ = std::max({left_, metrics.horizontalAdvance(scaleText(bounds_.top())),
                          metrics.horizontalAdvance(scaleText(bounds_.bottom()))});
    // One gap between the widget edge and the text and one between the text and the frame.
    left_ += 2 * kGap;
    line_ = metrics.height();
}

QRectF DryRunPathView::plotArea() const
{
    // Left margin for the Y scale, a text line above and to the right, and a line plus two gaps
    // below for the X numbers and name.
    return QRectF(rect()).adjusted(left_, line_, -line_, -(line_ + 2 * kGap));
}

void DryRunPathView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A new font changes every text width, so the margins are measured again.
    if (event->type() == QEvent::FontChange)
        measure();
}

// Same scale on both axes, so the path keeps its shape; Y grows upwards.
QPointF DryRunPathView::toWidget(QPointF user) const
{
    const QRectF area = plotArea();
    if (bounds_.isEmpty())
        return area.center();
    // The smaller ratio makes both spans fit and the other axis is centred. E.g. a 300x200 area
    // and bounds 10 wide and 5 high give min(30, 40) = 30 pixels per unit.
    const double scale = std::min(area.width() / bounds_.width(), area.height() / bounds_.height());
    const QPointF centre = bounds_.center();
    // Subtracted because widget y grows downwards.
    return {area.center().x() + (user.x() - centre.x()) * scale,
            area.center().y() - (user.y() - centre.y()) * scale};
}

void DryRunPathView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    drawFrame(p);
    // Without a result only the frame and the scale texts show.
    if (!r_.hasResult || r_.result.samples.isEmpty())
        return;
    // Label boxes already placed; a later segment whose number would overlap one of them is drawn
    // without its number.
    QList<QRectF> labels;
    for (int i = 0; i < r_.segments.size(); ++i) {
        if (i != r_.selectedSegment)
            drawSegment(p, i, labels);
    }
    // On top of the stretches that pass the same way again.
    if (r_.selectedSegment >= 0 && r_.selectedSegment < r_.segments.size())
        drawSegment(p, r_.selectedSegment, labels);
    // The end marks come last, so no stretch covers them.
    drawEnds(p);
}

// The axis names, and the ends of each scale beside the frame's corners.
QList<DrawnText> DryRunPathView::scaleTexts() const
{
    const QFontMetricsF metrics(font());
    const QRectF area = plotArea();
    // One row just below the frame, shared by the X name and the X scale ends.
    const double below = area.bottom() + kGap;
    QList<DrawnText> texts;
    const auto add = [&](const QString &text, QRectF box) { texts.append({text, box}); };
    QRectF x = textBox(metrics, QStringLiteral("X"), 0, below);
    x.moveLeft(area.center().x() - x.width() / 2);
    add(QStringLiteral("X"), x);
    QRectF y = textBox(metrics, QStringLiteral("Y"), kGap, 0);
    y.moveTop(area.center().y() - y.height() / 2);
    add(QStringLiteral("Y"), y);
    if (bounds_.isEmpty())
        return texts;
    // bounds_'s topLeft holds the smallest X and Y and toWidget flips Y, so low lands at the
    // frame's lower left and high at its upper right.
    const QPointF low = toWidget(bounds_.topLeft());
    const QPointF high = toWidget(bounds_.bottomRight());
    const QString xLow = scaleText(bounds_.left());
    const QString xHigh = scaleText(bounds_.right());
    const QString yLow = scaleText(bounds_.top());
    const QString yHigh = scaleText(bounds_.bottom());
    add(xLow, textBox(metrics, xLow, low.x(), below));
    add(xHigh, textBox(metrics, xHigh, high.x() - metrics.horizontalAdvance(xHigh), below));
    // The Y numbers end a gap left of the frame; the low one ends at its point's height and the
    // high one starts at its own, so both stay within the frame's height.
    const double right = area.left() - kGap;
    add(yLow, textBox(metrics, yLow, right - metrics.horizontalAdvance(yLow),
                      low.y() - metrics.height()));
    add(yHigh, textBox(metrics, yHigh, right - metrics.horizontalAdvance(yHigh), high.y()));
    return texts;
}

// "Start" below and "End" above their marks, to the right unless the edge is near.
QList<DrawnText> DryRunPathView::endTexts() const
{
    // No texts without a result, matching paintEvent, which reaches drawEnds only with one.
    if (!r_.hasResult || r_.result.samples.isEmpty())
        return {};
    const QFontMetricsF metrics(font());
    // One pixel in from each edge of the widget.
    const QRectF inside = QRectF(rect()).adjusted(1, 1, -1, -1);
    const auto place = [&](const QString &text, QPointF at, bool below) {
        // Tries 8 px right of the mark; if that runs past the right edge, the box ends 8 px left
        // of the mark instead.
        QRectF box = textBox(metrics, text, at.x() + 8, 0);
        if (box.right() > inside.right())
            box.moveRight(at.x() - 8);
        // Start sits 4 px below its mark and End 4 px above, so the two part when the path ends
        // where it began; keptInside then pulls a box still outside back in.
        box.moveTop(below ? at.y() + 4 : at.y() - 4 - box.height());
        return DrawnText{text, keptInside(box, inside)};
    };
    return {place(QStringLiteral("Start"), toWidget(userPoint(0)), true),
            place(QStringLiteral("End"), toWidget(userPoint(r_.result.samples.size() - 1)), false)};
}

QList<DrawnText> DryRunPathView::texts() const
{
    // The same lists the paint code draws, so each box returned is where its text appears.
    return scaleTexts() + endTexts();
}

void DryRunPathView::drawFrame(QPainter &p) const
{
    p.setPen(QColor(190, 190, 190));
    p.drawRect(plotArea());
    p.setPen(palette().color(QPalette::Text));
    for (const DrawnText &t : scaleTexts())
        p.drawText(t.box, Qt::AlignLeft | Qt::AlignTop, t.text);
}

void DryRunPathView::drawSegment(QPainter &p, int index, QList<QRectF> &labels) const
{
    const DryRunSegment &seg = r_.segments[index];
    const bool selected = index == r_.selectedSegment;
    // Coloured by register rather than by segment index, so every stretch of one register matches.
    const QColor colour = kColours[seg.reg % std::size(kColours)];
    QPolygonF line;
    // first and last are sample indices, both included.
    for (qsizetype i = seg.first; i <= seg.last; ++i)
        line << toWidget(userPoint(i));
    p.setPen(QPen(selected ? QColor(220, 0, 0) : colour, selected ? 3.5 : 1.8));
    p.drawPolyline(line);
    // The arrow and the number sit half way along the stretch.
    const auto [mid, direction] = halfWay(line);
    // The arrow is filled in the line's colour; the brush is cleared afterwards so the label and
    // later shapes are not filled.
    p.setBrush(selected ? QColor(220, 0, 0) : colour);
    drawArrow(p, mid, direction);
    p.setBrush(Qt::NoBrush);
    const QString text = QString::number(seg.reg);
    // The number's box is centred 10 px right of and above the midpoint, then pulled inside the
    // widget.
    QRectF box = p.fontMetrics().boundingRect(text);
    box.moveCenter(mid + QPointF(10, -10));
    box = keptInside(box, QRectF(rect()));
    // The selected segment is drawn last, so its number is the one left out when it would overlap
    // another.
    for (const QRectF &taken : labels) {
        if (taken.intersects(box))
            return;
    }
    labels.append(box);
    p.setPen(palette().color(QPalette::Text));
    p.drawText(box, Qt::AlignCenter, text);
}

void DryRunPathView::drawEnds(QPainter &p) const
{
    // A filled circle of radius 6 at the first sample and a 10 px square at the last.
    const QPointF start = toWidget(userPoint(0));
    const QPointF end = toWidget(userPoint(r_.result.samples.size() - 1));
    p.setPen(palette().color(QPalette::Text));
    p.setBrush(QColor(0, 170, 0));
    p.drawEllipse(start, 6, 6);
    p.setBrush(QColor(220, 0, 0));
    p.drawRect(QRectF(end - QPointF(5, 5), QSizeF(10, 10)));
    p.setBrush(Qt::NoBrush);
    for (const DrawnText &t : endTexts())
        p.drawText(t.box, Qt::AlignLeft | Qt::AlignTop, t.text);
}

int DryRunPathView::segmentNear(QPointF at) const
{
    // Only a distance below the click limit can win; the test is strict, so on a tie the earlier
    // segment stays.
    int best = -1;
    double bestDistance = kClickPixels;
    for (int k = 0; k < r_.segments.size(); ++k) {
        const DryRunSegment &seg = r_.segments[k];
        // Each step joins sample i to i+1 in widget coordinates, the same pieces that were drawn.
        for (qsizetype i = seg.first; i < seg.last; ++i) {
            const double d = distanceToLine(at, toWidget(userPoint(i)), toWidget(userPoint(i + 1)));
            if (d < bestDistance) {
                bestDistance = d;
                best = k;
            }
        }
    }
    return best;
}

void DryRunPathView::mousePressEvent(QMouseEvent *event)
{
    // A press farther than kClickPixels from every stretch emits nothing.
    const int index = segmentNear(event->position());
    if (index >= 0)
        emit segmentClicked(index);
}

} // namespace klx
