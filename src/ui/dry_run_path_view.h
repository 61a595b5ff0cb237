#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QWidget>

namespace klx {

struct DryRunRecord;

// The X-Y path of a dry run: each register's stretch in its own colour with an arrow the
// way it goes and its register number, the start and the end marked. A click near a
// stretch reports it.
class DryRunPathView : public QWidget
{
    Q_OBJECT
public:
    explicit DryRunPathView(const DryRunRecord &record, QWidget *parent = nullptr);

    // The record has a new result (or selection): the points are taken again.
    void refresh();
    // The widget point of a path point in user units (for tests and the click).
    QPointF toWidget(QPointF user) const;

signals:
    void segmentClicked(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    QSize sizeHint() const override { return {420, 360}; }

private:
    QPointF userPoint(qsizetype sample) const;
    QRectF plotArea() const;
    void drawFrame(QPainter &p) const;
    void drawSegment(QPainter &p, int index, QList<QRectF> &labels) const;
    void drawEnds(QPainter &p) const;
    int segmentNear(QPointF at) const;

    const DryRunRecord &r_;
    QRectF bounds_; // user units
};

} // namespace klx
