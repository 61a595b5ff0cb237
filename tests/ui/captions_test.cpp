#include "core/strings.h"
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
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include <functional>
#include <memory>

using namespace klx;

namespace {

// Measured here apart from the windows' own layout code, so a layout that forgets a
// control or under-measures it shows up.
QStringList clippedCaptions(QWidget *window)
{
    QStringList clipped;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window) || w->objectName().isEmpty() ||
            w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        const QFontMetrics m(w->font());
        bool fits = true;
        if (auto *b = qobject_cast<QPushButton *>(w)) {
            fits =
                m.horizontalAdvance(QString(b->text()).remove(QLatin1Char('&'))) + 4 <= b->width();
        } else if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)) {
            const auto *a = static_cast<QAbstractButton *>(w);
            fits = a->text().isEmpty() || a->sizeHint().width() <= a->width();
        } else if (auto *l = qobject_cast<QLabel *>(w)) {
            if (!l->wordWrap() && l->pixmap().isNull() && !l->text().isEmpty()) {
                const QRect need =
                    m.boundingRect(QRect(0, 0, 10000, 10000), Qt::AlignLeft, l->text());
                fits = need.width() <= l->contentsRect().width() &&
                       need.height() <= l->contentsRect().height() + 2;
            }
        } else if (auto *c = qobject_cast<QComboBox *>(w)) {
            const int arrow = c->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
            for (int i = 0; i < c->count(); ++i)
                fits = fits && m.horizontalAdvance(c->itemText(i)) + arrow <= c->width();
        }
        if (!fits)
            clipped.append(w->objectName());
    }
    return clipped;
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
    EXPECT_EQ(clippedCaptions(w.get()), QStringList()) << points << "pt";
    // The desktop font grows while the window is open.
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), points + 3));
    ui::settle();
    EXPECT_EQ(clippedCaptions(w.get()), QStringList()) << points + 3 << "pt, changed";
}

const WindowCase kWindows[] = {
    {"frmJOY", [](Session &s) { return std::make_unique<frmJOY>(s); }},
    {"frmIO",
     [](Session &s) { return std::make_unique<frmIO>(s, LampLabel::defaultImageFolder()); }},
    {"frmParameter", [](Session &s) { return std::make_unique<frmParameter>(s); }},
    {"frmPrgEdit", [](Session &s) { return std::make_unique<frmPrgEdit>(s); }},
    {"frmAbout", [](Session &s) { return std::make_unique<frmAbout>(s); }},
    {"frmSelStyle", [](Session &) { return std::make_unique<frmSelStyle>(); }},
    {"frmConnectMsg", [](Session &) { return std::make_unique<frmConnectMsg>(); }},
    {"frmMessage", [](Session &) { return std::make_unique<frmMessage>(Str(126)); }},
};

INSTANTIATE_TEST_SUITE_P(Windows, Captions,
                         ::testing::Combine(::testing::ValuesIn(kWindows),
                                            ::testing::Values(9, 11, 14)),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::to_string(std::get<1>(info.param)) + "pt";
                         });

} // namespace
