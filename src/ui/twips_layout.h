#pragma once

#include <QHash>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

class QGroupBox;
class QWidget;

namespace klx {

// Fixed window layouts given in twips, 15 twips to the pixel. When the desktop font needs
// more room than the design gives a caption, the whole layout grows by one factor, so no
// caption is clipped and the proportions stay.
class TwipsLayout
{
public:
    static constexpr double kTwipsPerPixel = 15.0;

    void place(QWidget *w, int left, int top, int width, int height);
    // A label whose text changes at run time is measured with its longest expected text.
    void setSample(QWidget *w, const QString &longestText);

    // Smallest factor (at least 1) at which every placed caption fits.
    double fitFactor() const;
    void apply(double factor);
    double factor() const { return factor_; }
    QSize pixels(int widthTwips, int heightTwips) const;

    // Room a widget's caption needs at its current font; empty for widgets without one.
    QSize captionNeed(QWidget *w) const;

private:
    static constexpr int kTitleLineRoom = 4; // pixels below a group box's title: its frame line
    double titleRoomFactor(const QGroupBox *box) const;

    QList<QWidget *> widgets_;
    QHash<QWidget *, QRect> twips_;
    QHash<QWidget *, QString> samples_;
    double factor_ = 1.0;
};

} // namespace klx
