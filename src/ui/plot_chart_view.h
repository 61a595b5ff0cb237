#pragma once

#include "ui/drawn_text.h"

#include <QHash>
#include <QPointF>
#include <QRectF>
#include <QStaticText>
#include <QWidget>

namespace klx {

class Session;
struct PlotEvent;

// One quantity (0 position, 1 speed) of both axes against time, with the recording's events
// marked, drawn from the session's plot recording over the span the plot record shows. The
// lines are thinned to two points a pixel column, so a long span draws as fast as a short one.
class PlotChartView : public QWidget
{
    Q_OBJECT
public:
    PlotChartView(const Session &session, int quantity, QWidget *parent = nullptr);

    // The time under a widget position, in ms of the recording.
    double timeAt(double x) const;
    QRectF plotArea() const;
    // The events' captions over the span shown, each with the box it is drawn in.
    QList<DrawnText> eventCaptions() const;

signals:
    void cursorMoved(double ms); // below 0 when the mouse left
    void zoomed(double factor, double atMs);
    void panned(double deltaMs);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    QSize sizeHint() const override { return {720, 240}; }

private:
    struct Range
    {
        double fromMs = 0;
        double toMs = 1;
        double low = 0;
        double high = 1;
    };
    Range range() const;
    QPointF toWidget(const Range &r, double ms, double value) const;
    void drawScales(QPainter &p, const Range &r) const;
    void drawAxis(QPainter &p, const Range &r, int axis) const;
    struct EventCaption
    {
        DrawnText text;
        QColor colour;
    };
    bool shown(const PlotEvent &e, const Range &r) const;
    QList<EventCaption> captions(const Range &r) const;
    void drawEvents(QPainter &p, const Range &r) const;
    void drawLegend(QPainter &p) const;
    // Text laid out once and kept: the scales' numbers come back at every redraw, and shaping
    // them again would cost more than drawing the lines.
    void drawText(QPainter &p, const QRectF &box, Qt::Alignment align, const QString &text) const;
    const QStaticText &staticText(const QString &text) const;

    const Session &s_;
    int quantity_;
    bool dragging_ = false;
    double dragX_ = 0;
    mutable QHash<QString, QStaticText> texts_;
    mutable int labelWidth_ = -1;
    mutable int textHeight_ = 0;
};

} // namespace klx
