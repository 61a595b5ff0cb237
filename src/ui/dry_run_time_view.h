#pragma once

#include "ui/drawn_text.h"

#include <QList>
#include <QRectF>
#include <QWidget>

namespace klx {

struct DryRunRecord;

// Position against time of each axis, the selected register's stretch drawn over it. A
// click reports the time clicked, in milliseconds.
class DryRunTimeView : public QWidget
{
    Q_OBJECT
public:
    explicit DryRunTimeView(const DryRunRecord &record, QWidget *parent = nullptr);

    // The record has a new result: the scales are taken again.
    void refresh();
    QPointF toWidget(double ms, double position) const;
    // The scales', the caption's and the legend's texts, each with the box it is drawn in.
    QList<DrawnText> texts() const;

signals:
    void timeClicked(double ms);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    QSize sizeHint() const override { return {480, 360}; }

private:
    void measure();
    QRectF plotArea() const;
    double timeStep() const;
    double positionStep() const;
    QList<std::pair<double, QString>> timeTicks() const;
    QList<std::pair<double, QString>> positionTicks() const;
    QList<DrawnText> scaleTexts() const;
    QList<DrawnText> legendTexts() const;
    void drawScales(QPainter &p) const;
    void drawAxis(QPainter &p, int axis, qsizetype first, qsizetype last) const;
    void drawLegend(QPainter &p) const;

    const DryRunRecord &r_;
    double totalMs_ = 1;
    double low_ = 0;
    double high_ = 1;
    double left_ = 0; // room beside the picture for its scales, in pixels
    double right_ = 0;
    double line_ = 0;
};

} // namespace klx
