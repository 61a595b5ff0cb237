#pragma once

#include "ui/drawn_text.h"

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
    // The scales' and the ends' texts, each with the box it is drawn in.
    QList<DrawnText> texts() const;

signals:
    void segmentClicked(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    QSize sizeHint() const override { return {420, 360}; }

private:
    QPointF userPoint(qsizetype sample) const;
    void measure();
    QRectF plotArea() const;
    QList<DrawnText> scaleTexts() const;
    QList<DrawnText> endTexts() const;
    void drawFrame(QPainter &p) const;
    void drawSegment(QPainter &p, int index, QList<QRectF> &labels) const;
    void drawEnds(QPainter &p) const;
    int segmentNear(QPointF at) const;

    const DryRunRecord &r_;
    QRectF bounds_;   // user units
    double left_ = 0; // room beside the picture for its scales, in pixels
    double line_ = 0;
};

} // namespace klx
