/*
 * Builds the I/O monitor from fixed twip coordinates through TwipsLayout. There is one group for
 * the CN3 parallel port and one per axis, each with an input box of lamps and captions and an
 * output box. Lamps are stored by status-bit number, so an array can have null slots for unused
 * bits. render copies the IoRecord's lamp, label and visibility state onto these widgets. A double
 * click on any output lamp or caption reaches the event filter, which calls ToggleOutput. refit
 * scales the whole layout at construction and on every font change.
 */
#include "ui/frmIO.h"
#include "ui/control_help.h"

#include "operation/io_window.h"
#include "operation/session.h"
#include "ui/control_render.h"
#include "ui/lamp_label.h"
#include "ui/widget_kit.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace klx {

using kit::indexed;

namespace {

// Twip measures: the vertical step between lamp rows, the lamp square, and the caption width.
constexpr int kPitch = 330;
constexpr int kLampSize = 240;
constexpr int kCaptionWidth = 1000;

// One lamp slot in a column table: a caption and the status bit it shows. A null caption marks an
// empty slot.
struct InputLamp
{
    const char *caption;
    int bit;
};

// CN3 columns, top to bottom: bits of the second status word of INR.
const InputLamp kCn3[3][4] = {
    {{"Home", 0}, {"Strobe", 1}, {"X", 2}, {"Y", 3}},
    {{"RegSL0", 8}, {"RegSL1", 9}, {"RegSL2", 10}, {"RegSL3", 11}},
    {{"RegSL4", 12}, {"RegSL5", 13}, {"Mode0", 4}, {"Mode1", 5}},
};
// Axis columns: bits of the first status word of the axis's INR.
const InputLamp kAxisInputs[3][3] = {
    {{"Inpos", 3}, {"Alarm", 6}, {nullptr, 0}},
    {{"Stop2", 2}, {"Stop1", 1}, {"Stop0", 0}},
    {{"Limit+", 4}, {"Limit-", 5}, {"EMG", 7}},
};

} // namespace

frmIO::frmIO(Session &session, const QString &lampFolder, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      s_(session), lampFolder_(lampFolder)
{
    setObjectName(QStringLiteral("frmIO"));
    // Group tops in twips: CN3 spans 90 to 2190, X spans 2310 to 3990 and Y spans 4110 to 5790.
    // This leaves the status label and Close row at 6000 clear.
    buildCn3(90);
    buildAxis(0, 2310);
    buildAxis(1, 4110);
    lblOnLine_ = kit::label(this, QStringLiteral("lblOnLine"), QString());
    lblOnLine_->setAlignment(Qt::AlignCenter);
    lblOnLine_->setFrameShape(QFrame::Panel);
    layout_.place(lblOnLine_, 240, 6000, 1680, 420);
    layout_.setSample(lblOnLine_, QStringLiteral("Off Line"));
    cmdClose_ = kit::button(this, QStringLiteral("cmdClose"), QStringLiteral("Close"));
    layout_.place(cmdClose_, 5640, 6000, 1440, 420);
    connect(cmdClose_, &QPushButton::clicked, this, [this] { IoClose(s_); });
    refit();
    connect(&s_.views, &ViewNotifier::changed, this, &frmIO::render);
    render();
}

QWidget *frmIO::box(QWidget *parent, const QString &name, const QString &title, QRect twips)
{
    auto *g = new QGroupBox(title, parent);
    g->setObjectName(name);
    layout_.place(g, twips.left(), twips.top(), twips.width(), twips.height());
    return g;
}

LampLabel *frmIO::lamp(QWidget *parent, const QString &name, int left, int top)
{
    auto *l = new LampLabel(lampFolder_, parent);
    l->setObjectName(name);
    layout_.place(l, left, top, kLampSize, kLampSize);
    return l;
}

QLabel *frmIO::caption(QWidget *parent, const QString &name, const QString &text, int left, int top)
{
    QLabel *l = kit::label(parent, name, text);
    // The caption sits right of its lamp with a 60-twip gap, starts 15 twips higher and is 30
    // twips taller. A lamp at left 150 puts its caption at 450.
    layout_.place(l, left + kLampSize + 60, top - 15, kCaptionWidth, kLampSize + 30);
    return l;
}

void frmIO::buildCn3(int top)
{
    QWidget *group =
        box(this, QStringLiteral("fraCN3"), QStringLiteral("CN3 Parallel"), {120, top, 7110, 2100});
    QWidget *in =
        box(group, QStringLiteral("fraCN3Input"), QStringLiteral("Input"), {120, 270, 4620, 1710});
    for (int col = 0; col < 3; ++col) {
        for (int row = 0; row < 4; ++row) {
            const InputLamp &i = kCn3[col][row];
            // Columns are 1500 twips apart (150, 1650, 3150), and rows fall at 330, 660, 990 and
            // 1320.
            const int left = 150 + 1500 * col;
            const int y = 330 + kPitch * row;
            // Lamps are indexed by bit, not by position. The twelve CN3 lamps fill bits 0 to 5 and
            // 8 to 13, so bits 6, 7, 14 and 15 stay null and renderLamps skips them.
            pctCN3Input_[i.bit] = lamp(in, indexed("pctCN3Input", i.bit), left, y);
            const QString text = QLatin1String(i.caption);
            describe(pctCN3Input_[i.bit], QStringLiteral("CN3 input %1 lamp").arg(text),
                     QStringLiteral("CN3 parallel input %1").arg(text));
            QLabel *c = caption(in, indexed("lblInputCN3", i.bit), text, left, y);
            // The caption of bit 3 is renamed and kept, because render updates its text from
            // lblInputCN3Y.
            if (i.bit == 3) {
                c->setObjectName(QStringLiteral("lblInputCN3Y"));
                lblInputCN3Y_ = c;
            }
        }
    }
    QWidget *out = box(group, QStringLiteral("fraCN3Output"), QStringLiteral("Output"),
                       {4860, 270, 2130, 1710});
    // Indexes into the six outputs: the CN3 box shows X Drive, Y Drive, X Error and Y Error, and
    // each axis box shows only its own Out0.
    const int outputs[] = {1, 4, 2, 5};
    for (int row = 0; row < 4; ++row)
        buildOutput(out, outputs[row], 150, 330 + kPitch * row);
}

void frmIO::buildAxis(int axis, int top)
{
    const char *name = axis == 0 ? "CN4 Xaxis" : "CN5 Yaxis";
    QWidget *group = box(this, axis == 0 ? QStringLiteral("fraCN4") : QStringLiteral("fraCN5"),
                         QLatin1String(name), {120, top, 7110, 1680});
    // Three rows of lamps, the last one clear of the frame's bottom line.
    QWidget *in =
        box(group, indexed("fraAxisInput", axis), QStringLiteral("Input"), {120, 270, 4620, 1290});
    auto &lamps = axis == 0 ? pctXInput_ : pctYInput_;
    for (int col = 0; col < 3; ++col) {
        for (int row = 0; row < 3; ++row) {
            const InputLamp &i = kAxisInputs[col][row];
            // Empty slot: the Inpos and Alarm column has only two lamps.
            if (!i.caption)
                continue;
            const int left = 150 + 1500 * col;
            const int y = 300 + kPitch * row;
            lamps[i.bit] = lamp(in, indexed(axis == 0 ? "pctXInput" : "pctYInput", i.bit), left, y);
            const QString signal =
                QStringLiteral("%1 input %2").arg(axis == 0 ? "X" : "Y", QLatin1String(i.caption));
            describe(lamps[i.bit], signal + QStringLiteral(" lamp"), signal);
            QLabel *c = caption(in, indexed(axis == 0 ? "lblInputX" : "lblInputY", i.bit),
                                QLatin1String(i.caption), left, y);
            // Only the Y axis captions are kept, because only they are updated by render; X
            // captions keep their built text.
            if (axis == 1)
                lblInputY_[i.bit] = c;
        }
    }
    QWidget *out = box(group, indexed("fraAxisOutput", axis), QStringLiteral("Output"),
                       {4860, 270, 2130, 1290});
    // k is 0 for X and 3 for Y, which are the Out0 entries of the output list.
    buildOutput(out, axis * 3, 150, 300);
}

void frmIO::buildOutput(QWidget *parent, int k, int left, int top)
{
    pctOutput_[k] = lamp(parent, indexed("pctOutput", k), left, top);
    lblOutput_[k] = caption(parent, indexed("lblOutput", k), s_.io.lblOutput[k].text, left, top);
    // The filter is installed on both the lamp and the caption, so a double click on either
    // switches the output.
    pctOutput_[k]->installEventFilter(this);
    lblOutput_[k]->installEventFilter(this);
    const char *outputs[] = {"X Out0", "X Drive", "X Error", "Y Out0", "Y Drive", "Y Error"};
    const QString signal = QStringLiteral("%1 output").arg(QLatin1String(outputs[k]));
    const QString tip = signal + QStringLiteral(": double-click to switch it on or off");
    describe(pctOutput_[k], signal + QStringLiteral(" lamp"), tip);
    describe(lblOutput_[k], signal, tip);
}

bool frmIO::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonDblClick)
        return QWidget::eventFilter(watched, event);
    for (int k = 0; k < 6; ++k) {
        if (watched == pctOutput_[k] || watched == lblOutput_[k]) {
            kit::later(this, [this, k] { ToggleOutput(s_, k); });
            // Returning true consumes the double click, so the lamp or label does not handle it as
            // well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmIO::closeEvent(QCloseEvent *event)
{
    kit::closeOrHide(event, closing_, [this] { IoClose(s_); });
}

template <std::size_t N>
void frmIO::renderLamps(const std::array<LampLabel *, N> &lamps, const std::array<Lamp, N> &rec)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (!lamps[i])
            continue; // status bits that are no inputs
        lamps[i]->setOn(rec[i].on);
        // A mismatch shows as equality here. A hidden lamp that should be visible (true, true) is
        // shown, and a shown lamp that should be hidden (false, false) is hidden.
        if (lamps[i]->isHidden() == rec[i].visible)
            lamps[i]->setVisible(rec[i].visible);
    }
}

void frmIO::renderVisibility()
{
    const bool shown = s_.io.windowVisible;
    if (shown && !isVisible()) {
        // The placement set through placeBy is applied before the window is shown.
        firstPlace_.apply(this);
        show();
        raise();
    } else if (!shown && isVisible()) {
        hide();
    }
}

void frmIO::render()
{
    // Hidden, the window catches up when it is shown again; polling changes its record many
    // times a second.
    if (!s_.io.windowVisible && isHidden())
        return;
    const IoRecord &r = s_.io;
    if (isEnabled() != r.enabled)
        setEnabled(r.enabled);
    if (windowTitle() != r.title)
        setWindowTitle(r.title);
    renderLamps(pctCN3Input_, r.pctCN3Input);
    renderLamps(pctXInput_, r.pctXInput);
    renderLamps(pctYInput_, r.pctYInput);
    renderLamps(pctOutput_, r.pctOutput);
    for (int k = 0; k < 6; ++k)
        renderLabel(lblOutput_[k], r.lblOutput[k]);
    for (int j = 0; j < 8; ++j) {
        if (lblInputY_[j])
            renderLabel(lblInputY_[j], r.lblInputY[j]);
    }
    renderLabel(lblInputCN3Y_, r.lblInputCN3Y);
    renderLabel(lblOnLine_, r.lblOnLine);
    kit::paintOnLine(lblOnLine_);
    // Visibility is settled last, so the window appears with its lamps already current.
    renderVisibility();
}

void frmIO::refit()
{
    layout_.apply(layout_.fitFactor());
    // The window is the 7350 by 6600 twip area, converted after the layout has been scaled.
    setFixedSize(layout_.pixels(7350, 6600));
}

// A new desktop font: the captions are measured again and the window grows or shrinks evenly.
void frmIO::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        refit();
}

} // namespace klx
