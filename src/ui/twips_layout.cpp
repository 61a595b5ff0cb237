/*
 * Positions widgets from rectangles given in twips and scales the whole layout by one factor.
 * place records each widget's design rectangle and sets its geometry at the current factor.
 * fitFactor measures each caption at the widget's font, and each titled group box's title, against
 * the design size, and returns the largest ratio, never below 1. apply places every recorded
 * widget again at a chosen factor. Because the twip rectangles are kept, repeated apply calls
 * never add up rounding errors.
 */
#include "ui/twips_layout.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cmath>

namespace klx {

namespace {

int px(double twips, double factor)
{
    // Rounds to the nearest pixel: 1500 twips at factor 1.2 gives 1800 / 15 = 120 pixels.
    return static_cast<int>(std::lround(twips * factor / TwipsLayout::kTwipsPerPixel));
}

QSize textNeed(const QWidget *w, const QString &text, int padX, int padY)
{
    const QFontMetrics fm = w->fontMetrics();
    int width = 0;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &line : lines)
        width = std::max(width, fm.horizontalAdvance(line));
    // The height counts one font line for each text line, so a two-line caption needs twice the
    // line height plus padY.
    return {width + padX, fm.height() * static_cast<int>(lines.size()) + padY};
}

QString visibleText(QString text)
{
    // "&" marks the access key and is not drawn ("&&" draws one "&").
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    return text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

} // namespace

void TwipsLayout::place(QWidget *w, int left, int top, int width, int height)
{
    // Placing a widget again replaces its rectangle without listing it twice.
    if (!twips_.contains(w))
        widgets_.append(w);
    twips_.insert(w, QRect(left, top, width, height));
    w->setGeometry(px(left, factor_), px(top, factor_), px(width, factor_), px(height, factor_));
}

void TwipsLayout::setSample(QWidget *w, const QString &longestText)
{
    samples_.insert(w, longestText);
}

QSize TwipsLayout::captionNeed(QWidget *w) const
{
    if (auto *b = qobject_cast<QPushButton *>(w))
        return textNeed(b, visibleText(b->text()), 6, 4);
    if (qobject_cast<QRadioButton *>(w) || qobject_cast<QCheckBox *>(w))
        return static_cast<QAbstractButton *>(w)->text().isEmpty() ? QSize() : w->sizeHint();
    if (auto *g = qobject_cast<QGroupBox *>(w))
        return textNeed(g, visibleText(g->title()), 16, 0);
    if (auto *l = qobject_cast<QLabel *>(w)) {
        // A text given to setSample is measured in place of the label's current text.
        const QString text = samples_.value(w, l->text());
        if (text.isEmpty() || l->wordWrap() || !l->pixmap().isNull())
            return {};
        const int frame = 2 * l->frameWidth() + 2 * l->margin();
        return textNeed(l, text, frame + 2, frame);
    }
    return {};
}

// A group box's title and the frame line under it must stay above its first control.
double TwipsLayout::titleRoomFactor(const QGroupBox *box) const
{
    if (box->title().isEmpty())
        return 1.0;
    int top = -1;
    for (QWidget *w : widgets_) {
        // The topmost child placed in this box decides how much room is left for the title.
        if (w->parentWidget() == box && (top < 0 || twips_.value(w).top() < top))
            top = twips_.value(w).top();
    }
    // A box with no placed child, or with its first child at top 0 where no factor could help,
    // adds no demand.
    if (top <= 0)
        return 1.0;
    // Example: a font height of 13 gives (13 + 4) * 15 = 255 twips, so a first control at 170
    // twips needs a factor of 1.5.
    return (box->fontMetrics().height() + kTitleLineRoom) * kTwipsPerPixel / top;
}

double TwipsLayout::fitFactor() const
{
    double f = 1.0;
    for (QWidget *w : widgets_) {
        if (auto *box = qobject_cast<QGroupBox *>(w))
            f = std::max(f, titleRoomFactor(box));
        const QSize need = captionNeed(w);
        if (need.isEmpty())
            continue;
        const QRect t = twips_.value(w);
        // The needed pixels are turned into twips and compared with the design: a caption needing
        // 80 pixels in a box 1050 twips wide gives 1200 / 1050, about 1.14.
        f = std::max(f, need.width() * kTwipsPerPixel / t.width());
        f = std::max(f, need.height() * kTwipsPerPixel / t.height());
    }
    return f;
}

void TwipsLayout::apply(double factor)
{
    factor_ = factor;
    // Geometry is computed again from the stored twips, not from the current pixels.
    for (QWidget *w : widgets_) {
        const QRect t = twips_.value(w);
        w->setGeometry(px(t.left(), factor), px(t.top(), factor), px(t.width(), factor),
                       px(t.height(), factor));
    }
}

QSize TwipsLayout::pixels(int widthTwips, int heightTwips) const
{
    return {px(widthTwips, factor_), px(heightTwips, factor_)};
}

} // namespace klx
