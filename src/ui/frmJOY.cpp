/*
 * Builds the jog pad as a fixed-size tool window laid out in twips. Four run buttons surround a
 * painted dark-blue circle, with four XY corner buttons, five stop buttons, three choice lists and
 * Close. Presses and releases of the run buttons pass through two HoldWatch objects to the JoyRun
 * Down and Up functions. Stop buttons are caught by an event filter, and list choices and window
 * clicks call Joy functions directly. render copies the JoyRecord onto the widgets and shows or
 * hides the window, which starts at the bottom-right of its screen.
 */
#include "ui/frmJOY.h"
#include "ui/control_help.h"

#include "operation/joystick_drive.h"
#include "operation/joystick_pad.h"
#include "operation/session.h"
#include "ui/control_render.h"
#include "ui/hold_watch.h"
#include "ui/widget_kit.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace klx {

using kit::indexed;
using kit::kLightGreen;
using kit::kLightRed;
using kit::kLightYellow;

namespace {

const QColor kDarkGrey(64, 64, 64);
const QColor kDarkBlue(0, 0, 128);
const QColor kGreen(0, 192, 0);
const QColor kRed(255, 0, 0);
const QColor kDarkCyan(0, 128, 128);

// Places on the pad in twips: left, top, width, height.
constexpr int kRun[4][4] = {
    {60, 975, 600, 450}, {1740, 975, 600, 450}, {900, 120, 600, 450}, {900, 1830, 600, 450}};
// Corner XY buttons clockwise from the top left.
constexpr int kCorner[4][4] = {
    {180, 240, 540, 450}, {1680, 240, 540, 450}, {1680, 1710, 540, 450}, {180, 1710, 540, 450}};
// Stop buttons: left, right, top, bottom, and the larger centre one at index 4.
constexpr int kStop[5][4] = {{690, 1035, 240, 330},
                             {1470, 1035, 240, 330},
                             {1035, 600, 330, 345},
                             {1035, 1455, 330, 345},
                             {960, 975, 480, 450}};
// The circle, 2160 twips square, is painted behind the pad buttons.
constexpr int kCircle[4] = {120, 150, 2160, 2160};

// Both Button and Base are set, so one call colours push buttons and combo boxes alike, with black
// text.
void colour(QWidget *w, const QColor &c)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Button, c);
    pal.setColor(QPalette::Base, c);
    pal.setColor(QPalette::ButtonText, Qt::black);
    w->setPalette(pal);
}

} // namespace

frmJOY::frmJOY(Session &session, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      s_(session)
{
    setObjectName(QStringLiteral("frmJOY"));
    setWindowTitle(s_.joy.title);
    kit::setColours(this, kDarkGrey, Qt::white);
    buildPad();
    buildLists();
    cmdClose_ = kit::button(this, QStringLiteral("cmdClose"), QStringLiteral("Close"), kDarkCyan);
    layout_.place(cmdClose_, 2550, 2400, 840, 420);
    connect(cmdClose_, &QPushButton::clicked, this, [this] { JoyClose(s_); });
    describeJoystickWindow(this);
    refit();
    connect(&s_.views, &ViewNotifier::changed, this, &frmJOY::render);
    placeAtScreenEdge();
    render();
}

void frmJOY::buildPad()
{
    // Each callback receives the index given to watch. The press callback ignores its second
    // argument.
    holdRun_ =
        new HoldWatch([this](int k, bool) { kit::later(this, [this, k] { JoyRunDown(s_, k); }); },
                      [this](int k) { kit::later(this, [this, k] { JoyRunUp(s_, k); }); }, this);
    holdXY_ =
        new HoldWatch([this](int c, bool) { kit::later(this, [this, c] { JoyRunXYDown(s_, c); }); },
                      [this](int c) { kit::later(this, [this, c] { JoyRunXYUp(s_, c); }); }, this);
    for (int i = 0; i < 4; ++i) {
        cmdRun_[i] = kit::button(this, indexed("cmdRun", i), s_.joy.cmdRun[i].text, kLightGreen);
        layout_.place(cmdRun_[i], kRun[i][0], kRun[i][1], kRun[i][2], kRun[i][3]);
        holdRun_->watch(cmdRun_[i], i);
        cmdRunXY_[i] = kit::button(this, indexed("cmdRunXY", i), QStringLiteral("XY"), kGreen);
        layout_.place(cmdRunXY_[i], kCorner[i][0], kCorner[i][1], kCorner[i][2], kCorner[i][3]);
        holdXY_->watch(cmdRunXY_[i], i);
    }
    for (int i = 0; i < 5; ++i) {
        cmdStop_[i] = kit::button(this, indexed("cmdStop", i), s_.joy.cmdStop[i].text,
                                  i == 4 ? kRed : kLightRed);
        layout_.place(cmdStop_[i], kStop[i][0], kStop[i][1], kStop[i][2], kStop[i][3]);
        // Stop buttons are filtered rather than connected to clicked, so they act on the mouse
        // press itself and on Return or Enter.
        cmdStop_[i]->installEventFilter(this);
    }
}

QComboBox *frmJOY::list(const QString &name, const QStringList &items, int left, int top)
{
    auto *c = new QComboBox(this);
    c->setObjectName(name);
    c->addItems(items);
    colour(c, kLightYellow);
    layout_.place(c, left, top, 780, 330);
    return c;
}

void frmJOY::buildLists()
{
    cmbXY_ = list(QStringLiteral("cmbXY"), {QStringLiteral("X"), QStringLiteral("Y")}, 2550, 240);
    connect(cmbXY_, &QComboBox::activated, this, [this](int item) { JoyAxisChosen(s_, item); });
    const int places[2][2] = {{2550, 690}, {810, 2430}};
    for (int n = 0; n < 2; ++n) {
        cmbDirection_[n] =
            list(indexed("cmbDirection", n), {QStringLiteral("+"), QStringLiteral("-")},
                 places[n][0], places[n][1]);
        connect(cmbDirection_[n], &QComboBox::activated, this,
                [this, n](int item) { JoyDirectionChosen(s_, n, item); });
    }
}

bool frmJOY::eventFilter(QObject *watched, QEvent *event)
{
    for (int i = 0; i < 5; ++i) {
        // Disabled stop buttons and all other widgets are passed over.
        if (watched != cmdStop_[i] || !cmdStop_[i]->isEnabled())
            continue;
        // A left press calls JoyStop with true and a key calls it with false. Auto-repeat is
        // ignored, so holding Enter stops once.
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            kit::later(this, [this, i] { JoyStop(s_, i, true); });
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                !key->isAutoRepeat())
                kit::later(this, [this, i] { JoyStop(s_, i, false); });
        }
    }
    // The event is never consumed here, so the button still does its normal handling.
    return QWidget::eventFilter(watched, event);
}

void frmJOY::closeEvent(QCloseEvent *event)
{
    kit::closeOrHide(event, closing_, [this] { JoyClose(s_); });
}

void frmJOY::mousePressEvent(QMouseEvent *event)
{
    // Reached only for presses on the window itself, not on child widgets that accept the press.
    JoyWindowClick(s_);
    QWidget::mousePressEvent(event);
}

void frmJOY::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kDarkBlue);
    const QSize size = layout_.pixels(kCircle[2], kCircle[3]);
    // The circle's offset is converted through the same size conversion, so it scales with the
    // rest of the layout.
    const QSize origin = layout_.pixels(kCircle[0], kCircle[1]);
    painter.drawEllipse(QRect(QPoint(origin.width(), origin.height()), size));
}

void frmJOY::render()
{
    // Hidden, the window catches up when it is shown again; polling changes its record many
    // times a second.
    if (!s_.joy.windowVisible && isHidden())
        return;
    const JoyRecord &r = s_.joy;
    if (isEnabled() != r.enabled)
        setEnabled(r.enabled);
    for (int i = 0; i < 4; ++i) {
        renderButton(cmdRun_[i], r.cmdRun[i]);
        if (const QString name = jogAccessibleName(r.cmdRun[i].text);
            cmdRun_[i]->accessibleName() != name) {
            cmdRun_[i]->setAccessibleName(name);
            cmdRun_[i]->setToolTip(QStringLiteral("Jog ") + name.chopped(4) +
                                   QStringLiteral(" (the lists on the right choose the axes)"));
        }
        renderButton(cmdRunXY_[i], r.cmdRunXY[i]);
    }
    for (int i = 0; i < 5; ++i)
        renderButton(cmdStop_[i], r.cmdStop[i]);
    renderList(cmbXY_, r.cmbXY);
    for (int n = 0; n < 2; ++n)
        renderList(cmbDirection_[n], r.cmbDirection[n]);
    renderButton(cmdClose_, r.cmdClose);
    if (r.windowVisible != isVisible()) {
        // When where_ is set, the window moves to the point it returns before being shown.
        if (r.windowVisible && where_)
            kit::placeOnScreen(this, where_());
        setVisible(r.windowVisible);
        if (r.windowVisible)
            raise();
    }
}

void frmJOY::placeAtScreenEdge()
{
    const QScreen *screen = this->screen();
    // With no screen the window keeps its current position.
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize size = frameGeometry().size();
    // The frame's right edge meets the screen's right edge, and its bottom sits 1000 / 15 = 66
    // pixels above the screen's bottom. A 1920 by 1080 screen and a 300 by 250 frame give (1620,
    // 764).
    kit::placeOnScreen(this, QPoint(area.right() + 1 - size.width(),
                                    area.bottom() + 1 - 1000 / 15 - size.height()));
}

void frmJOY::refit()
{
    layout_.apply(layout_.fitFactor());
    // The window is the 3480 by 2940 twip area, converted after the layout has been scaled.
    setFixedSize(layout_.pixels(3480, 2940));
}

// A new desktop font: the captions are measured again and the window grows or shrinks evenly.
void frmJOY::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        refit();
}

} // namespace klx
