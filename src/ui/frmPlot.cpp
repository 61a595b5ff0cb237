/*
 * Builds and drives the plot window from the session's PlotRecord. The constructor lays out the
 * view choices and buttons, two PlotChartView pictures and the cursor and state labels, and wires
 * every control and chart gesture to a Plot* operation on the session. render() copies the record
 * into the widgets each time the session's ViewNotifier reports a change. A QTimer, started on
 * show and stopped on hide, calls tick() every kRedrawMs to ask PlotTick whether the data moved
 * on. Image export draws the pictures into memory as SVG or a raster format, then hands the bytes
 * to saveFile.
 */
#include "ui/frmPlot.h"

#include "datafile/file_access.h"
#include "operation/plot_window.h"
#include "operation/session.h"
#include "ui/control_render.h"
#include "ui/plot_chart_view.h"
#include "ui/widget_kit.h"

#include <QBoxLayout>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageWriter>
#include <QPainter>
#include <QRadioButton>
#include <QSvgGenerator>
#include <QVBoxLayout>

#include <optional>

namespace klx {

using kit::indexed;

// Qt::Window makes this a top-level window even with a parent. The timer is only given its
// interval here; showEvent starts it.
frmPlot::frmPlot(Session &session, QWidget *parent) : QWidget(parent, Qt::Window), s_(session)
{
    setObjectName(QStringLiteral("frmPlot"));
    QWidget *content = kit::scrolledContent(this);
    auto *column = new QVBoxLayout(content);
    buildControls();
    viewRow_ = new QHBoxLayout;
    // The list is typed explicitly because its pointers are of different types (QComboBox,
    // QCheckBox, QRadioButton), from which no single element type can be deduced; the button list
    // below is all QPushButton pointers and deduces on its own.
    for (QWidget *w :
         std::initializer_list<QWidget *>{cboWindow_, chkPause_, optUnits_, optPulses_})
        viewRow_->addWidget(w);
    viewRow_->addStretch(1);
    buttonRow_ = new QHBoxLayout;
    buttonRow_->addStretch(1);
    for (QWidget *w : {cmdClear_, cmdExportCsv_, cmdExportImage_, cmdClose_})
        buttonRow_->addWidget(w);
    // A plain QBoxLayout rather than a QHBoxLayout, so fitControls can switch it to TopToBottom;
    // the view row takes the stretch.
    controls_ = new QBoxLayout(QBoxLayout::LeftToRight);
    controls_->addLayout(viewRow_, 1);
    controls_->addLayout(buttonRow_);
    column->addLayout(controls_);
    pictures_ = new QWidget(content);
    pictures_->setObjectName(QStringLiteral("picPlots"));
    auto *charts = new QVBoxLayout(pictures_);
    charts->setContentsMargins(0, 0, 0, 0);
    // Both charts get their index q, but their cursor, zoom and pan gestures all reach the same
    // session operations.
    for (int q = 0; q < 2; ++q) {
        chtPlot_[q] = new PlotChartView(s_, q, pictures_);
        chtPlot_[q]->setObjectName(indexed("chtPlot", q));
        charts->addWidget(chtPlot_[q], 1);
        connect(chtPlot_[q], &PlotChartView::cursorMoved, this,
                [this](double ms) { PlotCursorAt(s_, ms); });
        connect(chtPlot_[q], &PlotChartView::zoomed, this,
                [this](double factor, double ms) { PlotZoom(s_, factor, ms); });
        connect(chtPlot_[q], &PlotChartView::panned, this,
                [this](double delta) { PlotPan(s_, delta); });
    }
    column->addWidget(pictures_, 1);
    lblCursor_ = kit::label(this, indexed("lblCursor", 0), QString());
    lblState_ = kit::label(this, indexed("lblState", 0), QString());
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(lblCursor_, 1);
    bottom->addWidget(lblState_);
    column->addLayout(bottom);
    kit::fitOnScreen(this, QSize(900, 620));
    redraw_.setInterval(kRedrawMs);
    connect(&redraw_, &QTimer::timeout, this, &frmPlot::tick);
    // Every change the session announces reaches render, which returns early while the record and
    // the window are both hidden.
    connect(&s_.views, &ViewNotifier::changed, this, &frmPlot::render);
    // Brings the widgets in line with the record before the first notification arrives.
    render();
}

void frmPlot::buildControls()
{
    // Only the captions and the choice list are read here; checked states and enabled flags come
    // later from render.
    const PlotRecord &r = s_.plot;
    cboWindow_ = new QComboBox(this);
    cboWindow_->setObjectName(indexed("cboWindow", 0));
    cboWindow_->addItems(r.windowChoices);
    cboWindow_->setToolTip(QStringLiteral("The time the pictures span"));
    // activated is emitted only for a user's choice, not when renderList sets the index, so
    // redrawing from the record does not report a choice back.
    connect(cboWindow_, &QComboBox::activated, this, [this](int i) { PlotWindowChosen(s_, i); });
    chkPause_ = new QCheckBox(r.chkPause.text, this);
    chkPause_->setObjectName(indexed("chkPause", 0));
    // clicked is not emitted by setChecked, so render setting the box from the record does not
    // call PlotPauseClicked.
    connect(chkPause_, &QCheckBox::clicked, this, [this](bool on) { PlotPauseClicked(s_, on); });
    optUnits_ = new QRadioButton(r.optUnits.text, this);
    optUnits_->setObjectName(indexed("optUnits", 0));
    optPulses_ = new QRadioButton(r.optPulses.text, this);
    optPulses_->setObjectName(indexed("optPulses", 0));
    // Both radio buttons share a parent, so they are auto-exclusive; each reports its own meaning,
    // true for pulses.
    connect(optUnits_, &QRadioButton::clicked, this, [this] { PlotUnitsChosen(s_, false); });
    connect(optPulses_, &QRadioButton::clicked, this, [this] { PlotUnitsChosen(s_, true); });
    cmdClear_ = kit::button(this, indexed("cmdClear", 0), r.cmdClear.text);
    cmdExportCsv_ = kit::button(this, indexed("cmdExportCsv", 0), r.cmdExportCsv.text);
    cmdExportImage_ = kit::button(this, indexed("cmdExportImage", 0), r.cmdExportImage.text);
    cmdClose_ = kit::button(this, indexed("cmdClose", 0), r.cmdClose.text);
    connect(cmdClear_, &QPushButton::clicked, this, [this] { PlotClear(s_); });
    // Both exports go through kit::later, while Clear and Close call their operations straight
    // from the click.
    connect(cmdExportCsv_, &QPushButton::clicked, this,
            [this] { kit::later(this, [this] { PlotExportCsv(s_); }); });
    connect(cmdExportImage_, &QPushButton::clicked, this,
            [this] { kit::later(this, [this] { exportImage(); }); });
    connect(cmdClose_, &QPushButton::clicked, this, [this] { PlotClose(s_); });
}

// Span, end, cursor, pause, units and twoAxis make up the key; shownView_ keeps the last key
// drawn, so any change to these six shows as a different tuple. A field added here must also be
// added to the shownView_ type in the header.
auto frmPlot::viewKey() const
{
    const PlotRecord &r = s_.plot;
    return std::tuple{r.spanMs, r.endMs, r.cursorMs, r.chkPause.checked, r.optPulses.checked,
                      r.twoAxis};
}

void frmPlot::render()
{
    const PlotRecord &r = s_.plot;
    // If the record says visible while the window is hidden, render goes on and shows it at the
    // end; if the window is visible while the record says hidden, it goes on and hides it.
    if (!r.windowVisible && isHidden())
        return;
    // Each property is compared first, so an unchanged record leaves the widget untouched.
    if (windowTitle() != r.title)
        setWindowTitle(r.title);
    if (isEnabled() != r.enabled)
        setEnabled(r.enabled);
    renderList(cboWindow_, r.cboWindow);
    renderButton(chkPause_, r.chkPause, true);
    renderButton(optUnits_, r.optUnits, true);
    renderButton(optPulses_, r.optPulses, true);
    for (auto [b, c] : {std::pair{cmdClear_, &r.cmdClear},
                        {cmdExportCsv_, &r.cmdExportCsv},
                        {cmdExportImage_, &r.cmdExportImage},
                        {cmdClose_, &r.cmdClose}})
        renderButton(b, *c);
    renderLabel(lblCursor_, r.lblCursor);
    renderLabel(lblState_, r.lblState);
    // What the operator did shows at once; new samples wait for the next redraw.
    if (viewKey() != shownView_) {
        shownView_ = viewKey();
        for (PlotChartView *c : chtPlot_)
            c->update();
    }
    // Visibility comes last, so the window already holds the new state when it appears; raise
    // brings it to the front only when it is being shown.
    if (r.windowVisible != isVisible()) {
        setVisible(r.windowVisible);
        if (r.windowVisible)
            raise();
    }
}

void frmPlot::tick()
{
    // shownSerial_ is the data serial last drawn. When PlotTick reports nothing new and the view
    // key is unchanged, only the state label is refreshed.
    if (!PlotTick(s_, shownSerial_) && viewKey() == shownView_)
        return renderLabel(lblState_, s_.plot.lblState);
    // Taken after PlotTick, so the next tick compares against what is drawn now.
    shownSerial_ = s_.plotData.serial();
    render();
    // Paused, new samples fall outside the span shown.
    if (!s_.plot.chkPause.checked)
        for (PlotChartView *c : chtPlot_)
            c->update();
}

void frmPlot::showEvent(QShowEvent *event)
{
    // fitControls needs the real width, which is known only once the window shows. The timer runs
    // from here until hideEvent, which is what redrawing() reports.
    QWidget::showEvent(event);
    fitControls();
    redraw_.start();
}

void frmPlot::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitControls();
}

// The buttons go below the view choices when one line is wider than the window (a small
// screen, a large scale or font), so Close stays in sight.
void frmPlot::fitControls()
{
    // The margins are those of the column layout holding controls_. For example, a view row of
    // 500, spacing 6, a button row of 380 and margins of 9 and 9 need 904 pixels; at a width of
    // 900 the buttons drop below.
    const QMargins m = controls_->parentWidget()->layout()->contentsMargins();
    const int oneLine = viewRow_->minimumSize().width() + controls_->spacing() +
                        buttonRow_->minimumSize().width() + m.left() + m.right();
    const auto direction = width() >= oneLine ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // Direction is set only on a change, so a resize that keeps the same direction does not lay
    // the controls out again.
    if (controls_->direction() != direction)
        controls_->setDirection(direction);
}

void frmPlot::hideEvent(QHideEvent *event)
{
    // The timer stops before the base handler runs, so no tick arrives for a hidden window.
    redraw_.stop();
    QWidget::hideEvent(event);
}

QByteArray frmPlot::imageBytes(const QString &fileName) const
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // The suffix is lowercased, so "Plot.SVG" is treated as "svg".
    const QByteArray suffix = QFileInfo(fileName).suffix().toLower().toLatin1();
    if (suffix == "svg") {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        // Size and view box both equal the pictures' pixel size, so one SVG unit is one pixel.
        svg.setSize(pictures_->size());
        svg.setViewBox(QRect(QPoint(0, 0), pictures_->size()));
        svg.setTitle(s_.plot.title);
        QPainter p;
        // An empty result tells writeImage that drawing failed.
        if (!p.begin(&svg))
            return {};
        pictures_->render(&p);
        p.end();
        return buffer.data();
    }
    // supportedImageFormats lists lowercase names. A suffix it does not list, such as "txt", still
    // gets PNG bytes under that file name.
    const bool known = QImageWriter::supportedImageFormats().contains(suffix);
    if (!pictures_->grab().save(&buffer, known ? suffix.constData() : "PNG"))
        return {};
    return buffer.data();
}

// Drawn into memory first, then written like the data files: a pipe or device is refused
// and an old file is replaced only by a complete one.
QString frmPlot::writeImage(const QString &fileName)
{
    // Empty bytes mean nothing was drawn, so no file is touched.
    const QByteArray bytes = imageBytes(fileName);
    if (bytes.isEmpty())
        return QStringLiteral("%1: cannot draw the picture").arg(fileName);
    // saveFile returns a RunError on failure; no error gives an empty string, which exportImage
    // reads as success.
    if (const std::optional<RunError> e = saveFile(fileName, bytes))
        return e->description;
    return {};
}

void frmPlot::exportImage()
{
    const QString fileName = PlotImageFileName(s_);
    // An empty name ends the export without writing anything.
    if (fileName.isEmpty())
        return;
    const QString error = writeImage(fileName);
    if (!error.isEmpty())
        showMessage(s_.prompter, error, Icon::Exclamation);
}

void frmPlot::closeEvent(QCloseEvent *event)
{
    // closing_ is false until allowClose sets it; it is passed to kit::closeOrHide along with a
    // call to PlotClose.
    kit::closeOrHide(event, closing_, [this] { PlotClose(s_); });
}

} // namespace klx
