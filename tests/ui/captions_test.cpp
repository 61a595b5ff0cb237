/*
 * Shows each window on a simulated session that is on line, once at 9, 11 and 14 pt DejaVu Sans
 * and again after the application font grows by 3 pt while it is open. It then runs three checks
 * on the window's named controls: captions that do not fit their control, controls that reach out
 * of their parent's inside, and left-aligned labels in one column whose text starts at different
 * x. Each check returns the object names of the controls that fail, so an empty list passes and a
 * failure names them. The working windows are built first and then shown through their show
 * functions.
 */
#include "core/strings.h"
#include "operation/io_window.h"
#include "operation/joystick_pad.h"
#include "operation/parameter_window.h"
#include "operation/prg_edit_window.h"
#include "sim_session.h"
#include "ui/frmAbout.h"
#include "ui/frmConnectMsg.h"
#include "ui/frmIO.h"
#include "ui/frmJOY.h"
#include "ui/frmMessage.h"
#include "ui/frmParameter.h"
#include "ui/frmPrgEdit.h"
#include "ui/frmSelStyle.h"
#include "ui/lamp_label.h"
#include "widget_driver.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>

#include <cstdlib>
#include <functional>
#include <memory>

using namespace klx;

namespace {

// Measured here apart from the windows' own layout code, so a layout that forgets a
// control or under-measures it shows up.
QStringList clippedCaptions(QWidget *window)
{
    // Hidden, unnamed and Qt-internal ("qt_") children are skipped.
    QStringList clipped;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window) || w->objectName().isEmpty() ||
            w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        const QFontMetrics m(w->font());
        bool fits = true;
        if (auto *b = qobject_cast<QPushButton *>(w)) {
            // '&' only marks the mnemonic and is not drawn, so it is removed before measuring; 4
            // px are left for the button's margins.
            fits =
                m.horizontalAdvance(QString(b->text()).remove(QLatin1Char('&'))) + 4 <= b->width();
        } else if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)) {
            const auto *a = static_cast<QAbstractButton *>(w);
            // The size hint includes the check indicator, so it is compared whole; an empty
            // caption always fits.
            fits = a->text().isEmpty() || a->sizeHint().width() <= a->width();
        } else if (auto *l = qobject_cast<QLabel *>(w)) {
            if (!l->wordWrap() && l->pixmap().isNull() && !l->text().isEmpty()) {
                // Measuring in a 10000 px square without wrapping gives the full width and the
                // height of all text lines; the height is allowed 2 px of slack.
                const QRect need =
                    m.boundingRect(QRect(0, 0, 10000, 10000), Qt::AlignLeft, l->text());
                fits = need.width() <= l->contentsRect().width() &&
                       need.height() <= l->contentsRect().height() + 2;
            }
        } else if (auto *c = qobject_cast<QComboBox *>(w)) {
            // The scroll bar width stands in for the drop-down arrow; every item, not just the
            // current one, must fit beside it.
            const int arrow = c->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
            for (int i = 0; i < c->count(); ++i)
                fits = fits && m.horizontalAdvance(c->itemText(i)) + arrow <= c->width();
        }
        if (!fits)
            clipped.append(w->objectName());
    }
    return clipped;
}

// Inside a group box's frame lines and clear of its title, or inside another parent's frame.
bool fitsInItsParent(const QWidget *w)
{
    // A top-level window is skipped by the caller, so parent is never null here.
    const QWidget *parent = w->parentWidget();
    // A scroll area's content may be larger than the window: it scrolls, and is not cut.
    if (const auto *area = qobject_cast<const QAbstractScrollArea *>(parent->parentWidget());
        area && area->viewport() == parent)
        return true;
    const auto *box = qobject_cast<const QGroupBox *>(parent);
    if (!box)
        return parent->contentsRect().contains(w->geometry());
    // Fills the style option with the box's title and alignment so the style reports the same
    // frame and title rectangles it would paint.
    QStyleOptionGroupBox o;
    o.initFrom(box);
    o.text = box->title();
    o.textAlignment = box->alignment();
    o.lineWidth = 1;
    o.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QStyle *style = box->style();
    const QRect frame =
        style->subControlRect(QStyle::CC_GroupBox, &o, QStyle::SC_GroupBoxFrame, box);
    const QRect title =
        style->subControlRect(QStyle::CC_GroupBox, &o, QStyle::SC_GroupBoxLabel, box);
    // The frame is shrunk by 1 px on each side to exclude its lines: a frame at (0,0) 100 by 50
    // leaves (1,1) 98 by 48.
    return frame.adjusted(1, 1, -1, -1).contains(w->geometry()) && !title.intersects(w->geometry());
}

// Controls reaching out of their parent's inside: its frame or its edge cuts them.
QStringList controlsCutByTheirFrame(QWidget *window)
{
    QStringList cut;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window) || w->isWindow() || w->objectName().isEmpty() ||
            w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        if (!fitsInItsParent(w))
            cut.append(w->objectName());
    }
    return cut;
}

// Window x of the first drawn column of a label's text.
int inkLeft(QLabel *l)
{
    const QImage image = l->grab().toImage();
    // The bottom-left pixel is taken as the background colour.
    const QRgb background = image.pixel(0, image.height() - 1);
    // Scans column by column from the left, so the first differing pixel gives the leftmost drawn
    // column; -1 means nothing was drawn.
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixel(x, y) != background)
                return l->mapTo(l->window(), QPoint(x, 0)).x();
        }
    }
    return -1;
}

// Left-aligned labels placed in one column must start their texts in one line, whatever
// blanks the texts begin with. Each entry names the first label that is off.
QStringList labelsOutOfLine(QWidget *window)
{
    // Labels are grouped by parent and x; framed, wrapped, pixmap, blank or not left-aligned
    // labels are skipped.
    QMap<QPair<QWidget *, int>, QList<QLabel *>> columns;
    for (QLabel *l : window->findChildren<QLabel *>()) {
        if (!l->isVisibleTo(window) || l->text().trimmed().isEmpty() || l->frameWidth() > 0 ||
            l->wordWrap() || !l->pixmap().isNull() || !(l->alignment() & Qt::AlignLeft))
            continue;
        columns[{l->parentWidget(), l->x()}].append(l);
    }
    QStringList off;
    for (const QList<QLabel *> &column : columns) {
        const int first = inkLeft(column.constFirst());
        for (QLabel *l : column) {
            // Every label is compared with the column's first label, with 2 px of tolerance.
            if (std::abs(inkLeft(l) - first) > 2) {
                off.append(l->objectName() + QStringLiteral(" (\"") + l->text() +
                           QStringLiteral("\" against \"") + column.constFirst()->text() +
                           QStringLiteral("\")"));
            }
        }
    }
    return off;
}

struct WindowCase
{
    const char *name;
    std::function<std::unique_ptr<QWidget>(Session &)> make;
};

void PrintTo(const WindowCase &c, std::ostream *os)
{
    *os << c.name;
}

class Captions : public ::testing::TestWithParam<std::tuple<WindowCase, int>>
{
protected:
    // The font is saved and restored in TearDown so the sizes set by one case do not carry into
    // later tests.
    QFont original = QApplication::font();
    void TearDown() override { QApplication::setFont(original); }
};

TEST_P(Captions, NoneIsClippedAtUsualFontSizes)
{
    const auto &[window, points] = GetParam();
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), points));
    SimSession session;
    session.goOnline();
    std::unique_ptr<QWidget> w = window.make(session.s);
    w->show();
    ui::settle();
    ASSERT_TRUE(w->isVisible());
    EXPECT_EQ(clippedCaptions(w.get()), QStringList()) << points << "pt";
    EXPECT_EQ(controlsCutByTheirFrame(w.get()), QStringList()) << points << "pt";
    EXPECT_EQ(labelsOutOfLine(w.get()), QStringList()) << points << "pt";
    // The desktop font grows while the window is open.
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), points + 3));
    ui::settle();
    EXPECT_EQ(clippedCaptions(w.get()), QStringList()) << points + 3 << "pt, changed";
    EXPECT_EQ(controlsCutByTheirFrame(w.get()), QStringList()) << points + 3 << "pt, changed";
    EXPECT_EQ(labelsOutOfLine(w.get()), QStringList()) << points + 3 << "pt, changed";
}

// The working windows are shown through their logic, which would hide them again otherwise.
template <typename W, typename... Args>
std::unique_ptr<QWidget> shownBy(void (*show)(Session &), Session &s, Args &&...args)
{
    // The window is built before its show function runs on the session, and the caller owns it
    // from then on.
    auto w = std::make_unique<W>(s, std::forward<Args>(args)...);
    show(s);
    return w;
}

const WindowCase kWindows[] = {
    {"frmJOY", [](Session &s) { return shownBy<frmJOY>(JoyShow, s); }},
    {"frmIO",
     [](Session &s) { return shownBy<frmIO>(IoShow, s, LampLabel::defaultImageFolder()); }},
    {"frmParameter", [](Session &s) { return shownBy<frmParameter>(ParameterShow, s); }},
    {"frmPrgEdit", [](Session &s) { return shownBy<frmPrgEdit>(PrgEditShow, s); }},
    {"frmAbout", [](Session &s) { return std::make_unique<frmAbout>(s); }},
    {"frmSelStyle", [](Session &) { return std::make_unique<frmSelStyle>(); }},
    {"frmConnectMsg", [](Session &) { return std::make_unique<frmConnectMsg>(); }},
    {"frmMessage", [](Session &) { return std::make_unique<frmMessage>(Str(126)); }},
};

INSTANTIATE_TEST_SUITE_P(Windows, Captions,
                         ::testing::Combine(::testing::ValuesIn(kWindows),
                                            ::testing::Values(9, 11, 14)),
                         [](const auto &info) {
                             // Names each test after window and size, e.g. frmJOY_9pt.
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::to_string(std::get<1>(info.param)) + "pt";
                         });

} // namespace
