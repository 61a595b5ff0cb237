/*
 * Builds a tabbed window with three pages: mode lists, parameter entry boxes and home-search
 * lists, each with one column per axis. Every widget is placed in twips through TwipsLayout, which
 * refit() scales to the current font. Operator actions go to free functions on the Session, and
 * some are deferred with kit::later. render() runs on every ViewNotifier change and copies the
 * session's parameter record back into the widgets. It moves the keyboard focus only when the
 * record's focusSerial differs from the last one applied.
 */
#include "ui/frmParameter.h"
#include "ui/control_help.h"

#include "operation/editor_titles.h"
#include "operation/parameter_window.h"
#include "operation/session.h"
#include "ui/control_render.h"
#include "ui/widget_kit.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace klx {

using kit::indexed;

namespace {

// Positions and sizes below are in twips. The X and Y columns start at kXLeft and kYLeft.
constexpr int kLabelLeft = 120;
constexpr int kXLeft = 3660;
constexpr int kYLeft = 5340;
constexpr int kColumnWidth = 1560;
constexpr int kFirstRow = 480;
constexpr int kRowHeight = 300;
// Vertical spacing between rows, which differs for each page: 330 for parameters, 390 for mode
// lists, 360 for home lists.
constexpr int kParaPitch = 330;
constexpr int kListPitch = 390;
constexpr int kHomePitch = 360;
// Parameter rows whose boxes accept 16 characters instead of 8.
constexpr int kWideRows[] = {13, 14, 15};
// The parameter page's columns are narrower, to leave room for the range frame.
constexpr int kParaLabelWidth = 2880;
constexpr int kParaXLeft = 3060;
constexpr int kParaYLeft = 4560;
constexpr int kParaWidth = 1380;
constexpr int kRangLeft = 6060;

// Maps a home item to its visual row: items from 13 up come first. Item 13 gives row 0 and item 0
// gives row 3, so item 0 sits at 480 + 360 * 3 = 1560 twips.
int homeRow(int item)
{
    return item >= 13 ? item - 13 : item + 3;
}

} // namespace

frmParameter::frmParameter(Session &session, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      s_(session)
{
    setObjectName(QStringLiteral("frmParameter"));
    // The tabs must exist before the build methods call page(), which adds tabs to SSTab1_.
    SSTab1_ = new QTabWidget(this);
    SSTab1_->setObjectName(QStringLiteral("SSTab1"));
    layout_.place(SSTab1_, 120, 120, 7920, 7140);
    buildModePage();
    buildParameterPage();
    buildHomePage();
    connect(SSTab1_, &QTabWidget::currentChanged, this,
            [this](int page) { ParameterTabChosen(s_, page); });
    lblOnLine_ = kit::label(this, QStringLiteral("lblOnLine"), QString());
    lblOnLine_->setAlignment(Qt::AlignCenter);
    layout_.place(lblOnLine_, 240, 7380, 1680, 420);
    layout_.setSample(lblOnLine_, QStringLiteral("Off Line"));
    cmdClose_ = kit::button(this, QStringLiteral("cmdClose"), QStringLiteral("Close"));
    layout_.place(cmdClose_, 6600, 7380, 1440, 420);
    connect(cmdClose_, &QPushButton::clicked, this, [this] { ParameterClose(s_); });
    // Widgets are laid out for the current font before the first render.
    refit();
    connect(&s_.views, &ViewNotifier::changed, this, &frmParameter::render);
    render();
}

QWidget *frmParameter::page(const QString &name, const QString &title)
{
    auto *w = new QWidget;
    w->setObjectName(name);
    // addTab reparents the page into the tab widget.
    SSTab1_->addTab(w, title);
    return w;
}

// first is the heads_ slot for the X head: 0 for mode, 2 for parameter, 4 for home. This matches
// the order renderLists uses.
void frmParameter::columnHeads(QWidget *page, int first, const char *x, const char *y,
                               const int (&left)[2], int width)
{
    const char *names[] = {x, y};
    for (int a = 0; a < 2; ++a) {
        QLabel *l = kit::label(page, QLatin1String(names[a]), a == 0 ? "Xaxis" : "Yaxis");
        l->setAlignment(Qt::AlignCenter);
        layout_.place(l, left[a], 120, width, 300);
        heads_[first + a] = l;
    }
}

QComboBox *frmParameter::list(QWidget *page, const QString &name, const QStringList &items,
                              int left, int top)
{
    auto *c = new QComboBox(page);
    c->setObjectName(name);
    c->addItems(items);
    // The combo is 30 twips taller than a row: 330 twips.
    layout_.place(c, left, top, kColumnWidth, kRowHeight + 30);
    return c;
}

void frmParameter::buildModePage()
{
    QWidget *p = page(QStringLiteral("pageMode"), QStringLiteral("Mode"));
    columnHeads(p, 0, "lblModeX", "lblModeY", {kXLeft, kYLeft}, kColumnWidth);
    for (int item = 0; item < kModeItems; ++item) {
        // Example: item 2 sits at 480 + 390 * 2 = 1260 twips.
        const int top = kFirstRow + kListPitch * item;
        // The mode and home pages share the lblHead texts, so each item is mapped to its lblHead
        // index.
        const int head = modeHeadIndex(item);
        rowLabels_.append(kit::label(p, indexed("lblHead", head), s_.parameter.lblHead[head].text));
        layout_.place(rowLabels_.last(), kLabelLeft, top, 3420, kRowHeight);
        for (int a = 0; a < 2; ++a) {
            QComboBox *c = list(p, indexed(a == 0 ? "cmbModeXaxis" : "cmbModeYaxis", item),
                                modeItem(item).choices, a == 0 ? kXLeft : kYLeft, top);
            // activated fires only on an operator choice. The logic call goes through kit::later
            // instead of running inside the combo box's signal.
            connect(c, &QComboBox::activated, this, [this, a, item](int position) {
                kit::later(this,
                           [this, a, item, position] { ModeListChosen(s_, a, item, position); });
            });
            cmbMode_[a][item] = c;
            describe(c, axisItemName(a, s_.parameter.lblHead[head].text));
        }
    }
}

void frmParameter::buildParameterPage()
{
    QWidget *p = page(QStringLiteral("pageParameter"), QStringLiteral("Parameter"));
    columnHeads(p, 2, "lblParaX", "lblParaY", {kParaXLeft, kParaYLeft}, kParaWidth);
    // The corner label takes index kParamRows, one past the last row label.
    QLabel *corner = kit::label(p, indexed("lblParaHead", kParamRows), QString());
    layout_.place(corner, kLabelLeft, 120, kParaLabelWidth, 300);
    for (int row = 0; row < kParamRows; ++row) {
        // Example: row 4 sits at 480 + 330 * 4 = 1800 twips.
        const int top = kFirstRow + kParaPitch * row;
        layout_.place(
            kit::label(p, indexed("lblParaHead", row), s_.parameter.lblParaHead[row].text),
            kLabelLeft, top, kParaLabelWidth, kRowHeight);
        for (int a = 0; a < 2; ++a) {
            auto *e = new QLineEdit(p);
            e->setObjectName(indexed(a == 0 ? "txtParaXaxis" : "txtParaYaxis", row));
            e->setAlignment(Qt::AlignRight);
            e->setMaxLength(std::find(std::begin(kWideRows), std::end(kWideRows), row) !=
                                    std::end(kWideRows)
                                ? 16
                                : 8);
            layout_.place(e, a == 0 ? kParaXLeft : kParaYLeft, top, kParaWidth, kRowHeight);
            // Key presses and focus changes of each box reach eventFilter.
            e->installEventFilter(this);
            // textEdited fires only for typing, not for text set by renderEntry, so rendering
            // never feeds back into ParamBoxEdited.
            connect(e, &QLineEdit::textEdited, this, [this, a, row](const QString &text) {
                ParamBoxEdited(s_, {a, row}, text);
            });
            txtPara_[a][row] = e;
            describe(e, axisItemName(a, s_.parameter.lblParaHead[row].text));
        }
    }
    auto *frame = new QGroupBox(QStringLiteral("Rang of Value"), p);
    frame->setObjectName(QStringLiteral("fraRang"));
    layout_.place(frame, kRangLeft, kFirstRow, 1680, 1080);
    lblRang_ = kit::label(frame, QStringLiteral("lblRang"), QString());
    lblRang_->setAlignment(Qt::AlignCenter);
    layout_.place(lblRang_, 60, 300, 1560, 660);
    // The sample holds a wide range text, the kind of caption this label must fit.
    layout_.setSample(lblRang_, QStringLiteral("-8,388,608.000 - "));
}

void frmParameter::buildHomePage()
{
    QWidget *p = page(QStringLiteral("pageHome"), QStringLiteral("Home Search Mode"));
    columnHeads(p, 4, "lblHomeX", "lblHomeY", {kXLeft, kYLeft}, kColumnWidth);
    for (int item = 0; item < kHomeItems; ++item) {
        const int top = kFirstRow + kHomePitch * homeRow(item);
        const int head = homeHeadIndex(item);
        rowLabels_.append(kit::label(p, indexed("lblHead", head), s_.parameter.lblHead[head].text));
        layout_.place(rowLabels_.last(), kLabelLeft, top, 3420, kRowHeight);
        for (int a = 0; a < 2; ++a) {
            QComboBox *c = list(p, indexed(a == 0 ? "cmbHomeXaxis" : "cmbHomeYaxis", item),
                                homeItem(item).choices, a == 0 ? kXLeft : kYLeft, top);
            connect(c, &QComboBox::activated, this, [this, a, item](int position) {
                kit::later(this,
                           [this, a, item, position] { HomeListChosen(s_, a, item, position); });
            });
            cmbHome_[a][item] = c;
            describe(c, axisItemName(a, s_.parameter.lblHead[head].text));
        }
    }
}

// Linear search over both axes. Any other object gets a default ParamBox, which callers test with
// valid().
ParamBox frmParameter::boxOf(QObject *watched) const
{
    for (int a = 0; a < 2; ++a) {
        for (int row = 0; row < kParamRows; ++row) {
            if (txtPara_[a][row] == watched)
                return {a, row};
        }
    }
    return {};
}

bool frmParameter::boxKey(ParamBox box, QKeyEvent *key)
{
    // Enter is consumed here, and the entry is handled later through ParamBoxEnter.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        kit::later(this, [this, box] { ParamBoxEnter(s_, box); });
        return true;
    }
    // Arrows with Shift, Ctrl or Alt stay with the line edit, for example Shift+Left to extend the
    // selection.
    if (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
        return false;
    const std::pair<int, ArrowKey> arrows[] = {{Qt::Key_Up, ArrowKey::Up},
                                               {Qt::Key_Down, ArrowKey::Down},
                                               {Qt::Key_Left, ArrowKey::Left},
                                               {Qt::Key_Right, ArrowKey::Right}};
    for (const auto &[code, arrow] : arrows) {
        if (key->key() != code)
            continue;
        // The arrow is consumed only if the logic moved the focus, which it shows by changing
        // focusSerial. Otherwise the line edit moves its cursor.
        const int before = s_.parameter.focusSerial;
        ParamBoxArrow(s_, box, arrow);
        return s_.parameter.focusSerial != before;
    }
    return false;
}

void frmParameter::boxFocus(ParamBox box, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        ParamBoxFocused(s_, box);
        QLineEdit *e = txtPara_[box.axis][box.row];
        // Deferred by one event-loop pass, so the selection is made after the line edit finishes
        // its own focus-in handling.
        QTimer::singleShot(0, e, [e] { e->selectAll(); });
        return;
    }
    // A message box or another application taking the focus is not leaving the box.
    const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    // Only a real departure, such as Tab or a click elsewhere, reaches ParamBoxLeft.
    kit::later(this, [this, box] { ParamBoxLeft(s_, box); });
}

bool frmParameter::eventFilter(QObject *watched, QEvent *event)
{
    const ParamBox box = boxOf(watched);
    // Events of objects that are not parameter boxes get the default handling.
    if (!box.valid())
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress)
        return boxKey(box, static_cast<QKeyEvent *>(event));
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        boxFocus(box, event);
    return QWidget::eventFilter(watched, event);
}

void frmParameter::closeEvent(QCloseEvent *event)
{
    // Closing is handed to kit::closeOrHide together with closing_, which allowClose() sets, and
    // ParameterClose as the action.
    kit::closeOrHide(event, closing_, [this] { ParameterClose(s_); });
}

void frmParameter::renderLists()
{
    ParameterRecord &r = s_.parameter;
    for (int a = 0; a < 2; ++a) {
        for (int item = 0; item < kModeItems; ++item)
            renderList(cmbMode_[a][item], r.modeLists(a)[item]);
        for (int item = 0; item < kHomeItems; ++item)
            renderList(cmbHome_[a][item], r.homeLists(a)[item]);
        for (int row = 0; row < kParamRows; ++row)
            renderEntry(txtPara_[a][row], r.boxes(a)[row]);
    }
    // Same order as the heads_ slots filled by columnHeads.
    const Control *heads[] = {&r.lblModeX, &r.lblModeY, &r.lblParaX,
                              &r.lblParaY, &r.lblHomeX, &r.lblHomeY};
    for (int i = 0; i < 6; ++i)
        renderLabel(heads_[i], *heads[i]);
}

void frmParameter::renderFocus()
{
    const ParameterRecord &r = s_.parameter;
    if (isEnabled() != r.enabled)
        setEnabled(r.enabled);
    // focusSerial_ remembers the last request applied, so later renders do not pull the focus back
    // into the box.
    if (r.focusSerial == focusSerial_ || !r.focusBox.valid())
        return;
    focusSerial_ = r.focusSerial;
    QLineEdit *e = txtPara_[r.focusBox.axis][r.focusBox.row];
    e->setFocus(Qt::OtherFocusReason);
    e->selectAll();
}

void frmParameter::render()
{
    // Hidden, the window catches up when it is shown again; polling changes its record many
    // times a second.
    if (!s_.parameter.windowVisible && isHidden())
        return;
    const ParameterRecord &r = s_.parameter;
    const QString title = EditorWindowTitle(s_, r.title);
    if (windowTitle() != title)
        setWindowTitle(title);
    setWindowModified(ParametersModified(s_));
    // Signals are blocked so setting the record's tab does not echo back through
    // ParameterTabChosen.
    if (SSTab1_->currentIndex() != r.SSTab1.selected) {
        const QSignalBlocker block(SSTab1_);
        SSTab1_->setCurrentIndex(r.SSTab1.selected);
    }
    renderLists();
    renderLabel(lblRang_, r.lblRang);
    renderLabel(lblOnLine_, r.lblOnLine);
    kit::paintOnLine(lblOnLine_);
    if (r.windowVisible != isVisible()) {
        // The first placement is applied before showing. raise() then brings the shown window to
        // the front.
        if (r.windowVisible)
            firstPlace_.apply(this);
        setVisible(r.windowVisible);
        if (r.windowVisible)
            raise();
    }
    // Focus is applied last, once visibility is settled, because a hidden window cannot take the
    // focus.
    renderFocus();
}

void frmParameter::refit()
{
    // Indents are measured in the current font before the layout is scaled.
    alignRowLabels();
    layout_.apply(layout_.fitFactor());
    // The window is fixed at 8160 by 7920 twips, converted at the new scale.
    setFixedSize(layout_.pixels(8160, 7920));
}

// Most row labels begin with a blank; the others are indented by one, so that all their
// texts start in one line.
void frmParameter::alignRowLabels()
{
    // A label without a leading blank is indented by the width of one space in its own font.
    for (QLabel *l : rowLabels_)
        l->setIndent(l->text().startsWith(QLatin1Char(' '))
                         ? 0
                         : l->fontMetrics().horizontalAdvance(QLatin1Char(' ')));
}

// A new desktop font: the captions are measured again and the window grows or shrinks evenly.
void frmParameter::changeEvent(QEvent *event)
{
    // The base handler runs first, so the widgets already carry the new font when refit measures
    // them.
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        refit();
}

} // namespace klx
