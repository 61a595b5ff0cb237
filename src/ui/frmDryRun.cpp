/*
 * Presents the session's dry-run record in three bands: a settings row, a splitter with the path
 * and time views, and a report list. User actions only call DryRun functions on the session, and
 * everything shown is copied back from the record in render. render runs once from the constructor
 * and again on each views change. To keep that cheap, the form remembers what it last drew: the
 * input numbers, the run serial and the selected segment. These decide when widgets are rebuilt,
 * refreshed or only repainted.
 */
#include "ui/frmDryRun.h"

#include "operation/dry_run_window.h"
#include "operation/session.h"
#include "ui/control_render.h"
#include "ui/dry_run_path_view.h"
#include "ui/dry_run_time_view.h"
#include "ui/widget_kit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QVBoxLayout>

namespace klx {

using kit::indexed;

frmDryRun::frmDryRun(Session &session, QWidget *parent) : QWidget(parent, Qt::Window), s_(session)
{
    setObjectName(QStringLiteral("frmDryRun"));
    auto *column = new QVBoxLayout(kit::scrolledContent(this));
    auto *row = new QHBoxLayout;
    buildSettings(row);
    column->addLayout(row);
    auto *pictures = new QSplitter(Qt::Horizontal, this);
    picPath_ = new DryRunPathView(s_.dryRun, pictures);
    picPath_->setObjectName(QStringLiteral("picPath"));
    picTime_ = new DryRunTimeView(s_.dryRun, pictures);
    picTime_->setObjectName(QStringLiteral("picTime"));
    column->addWidget(pictures, 1);
    lstReport_ = new QListWidget(this);
    lstReport_->setObjectName(QStringLiteral("lstReport"));
    // The report list is capped at six text lines in height; the pictures take the rest of the
    // stretch.
    lstReport_->setMaximumHeight(lstReport_->fontMetrics().height() * 6);
    column->addWidget(lstReport_);
    connect(picPath_, &DryRunPathView::segmentClicked, this,
            [this](int index) { DryRunSelectSegment(s_, index); });
    // A click on the time view becomes a segment index through DryRunSegmentAt, so it selects the
    // same way as a click on the path.
    connect(picTime_, &DryRunTimeView::timeClicked, this,
            [this](double ms) { DryRunSelectSegment(s_, DryRunSegmentAt(s_, ms)); });
    kit::fitOnScreen(this, QSize(960, 560));
    connect(&s_.views, &ViewNotifier::changed, this, &frmDryRun::render);
    render();
}

void frmDryRun::buildSettings(QHBoxLayout *row)
{
    lblFrom_ = kit::label(this, QStringLiteral("lblFrom"), s_.dryRun.lblFrom.text);
    txtFrom_ = new QLineEdit(this);
    txtFrom_->setObjectName(QStringLiteral("txtFrom"));
    // Two characters fit, and the box is as wide as three zeros plus 12 pixels.
    txtFrom_->setMaxLength(2);
    txtFrom_->setFixedWidth(txtFrom_->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 12);
    connect(txtFrom_, &QLineEdit::textEdited, this,
            [this](const QString &t) { DryRunFromEdited(s_, t); });
    // Return calls DryRunRun directly, whereas the Run button goes through kit::later.
    connect(txtFrom_, &QLineEdit::returnPressed, this, [this] { DryRunRun(s_); });
    row->addWidget(lblFrom_);
    row->addWidget(txtFrom_);
    for (int a = 0; a < 2; ++a) {
        chkAxis_[a] = new QCheckBox(s_.dryRun.chkAxis[a].text, this);
        chkAxis_[a]->setObjectName(indexed("chkAxis", a));
        connect(chkAxis_[a], &QCheckBox::toggled, this,
                [this, a](bool on) { DryRunAxisChecked(s_, a, on); });
        row->addWidget(chkAxis_[a]);
    }
    // inputRow_ starts empty and is filled by renderInputs. It sits before the stretch, so the
    // input lists stay to the left of the buttons.
    inputRow_ = new QHBoxLayout;
    row->addLayout(inputRow_);
    row->addStretch(1);
    cmdRun_ = kit::button(this, QStringLiteral("cmdRun"), s_.dryRun.cmdRun.text);
    cmdCsv_ = kit::button(this, QStringLiteral("cmdCsv"), s_.dryRun.cmdCsv.text);
    cmdClose_ = kit::button(this, QStringLiteral("cmdClose"), s_.dryRun.cmdClose.text);
    connect(cmdRun_, &QPushButton::clicked, this,
            [this] { kit::later(this, [this] { DryRunRun(s_); }); });
    connect(cmdCsv_, &QPushButton::clicked, this,
            [this] { kit::later(this, [this] { DryRunSaveCsv(s_); }); });
    connect(cmdClose_, &QPushButton::clicked, this, [this] { DryRunClose(s_); });
    for (QPushButton *b : {cmdRun_, cmdCsv_, cmdClose_})
        row->addWidget(b);
}

void frmDryRun::render()
{
    const DryRunRecord &r = s_.dryRun;
    // Work is skipped only when the window is hidden and should stay hidden, so a window that is
    // shown, or about to be shown, is always brought up to date.
    if (!r.windowVisible && isHidden())
        return;
    if (windowTitle() != r.title)
        setWindowTitle(r.title);
    if (isEnabled() != r.enabled)
        setEnabled(r.enabled);
    renderLabel(lblFrom_, r.lblFrom);
    renderEntry(txtFrom_, r.txtFrom);
    for (int a = 0; a < 2; ++a)
        renderButton(chkAxis_[a], r.chkAxis[a], true);
    renderInputs();
    renderButton(cmdRun_, r.cmdRun);
    renderButton(cmdCsv_, r.cmdCsv);
    renderButton(cmdClose_, r.cmdClose);
    renderPictures();
    // Visibility changes last, so the window appears already filled in.
    if (r.windowVisible != isVisible()) {
        setVisible(r.windowVisible);
        if (r.windowVisible)
            raise();
    }
}

void frmDryRun::renderInputs()
{
    const DryRunRecord &r = s_.dryRun;
    QList<int> numbers;
    for (const DryRunInputRow &row : r.inputs)
        numbers.append(row.number);
    // Widgets are rebuilt only when the list of input numbers changes. For example, {3, 5} again
    // keeps the lists, while {3, 5} becoming {3} deletes both pairs and builds one. Deleting a
    // widget also removes it from inputRow_.
    if (numbers != shownInputs_) {
        qDeleteAll(cmbInput_);
        qDeleteAll(lblInput_);
        cmbInput_.clear();
        lblInput_.clear();
        for (int i = 0; i < r.inputs.size(); ++i) {
            lblInput_.append(kit::label(this, indexed("lblInput", i), r.inputs[i].name));
            auto *list = new QComboBox(this);
            list->setObjectName(indexed("cmbInput", i));
            list->addItems({QStringLiteral("Ask"), QStringLiteral("On"), QStringLiteral("Off")});
            // The captured index i stays valid because the whole set is rebuilt whenever the
            // inputs change.
            connect(list, &QComboBox::activated, this,
                    [this, i](int choice) { DryRunInputChosen(s_, i, choice); });
            inputRow_->addWidget(lblInput_.last());
            inputRow_->addWidget(list);
            cmbInput_.append(list);
        }
        shownInputs_ = numbers;
    }
    for (int i = 0; i < cmbInput_.size(); ++i) {
        // The blocker keeps the programmatic index change from emitting the list's change signals.
        const QSignalBlocker block(cmbInput_[i]);
        // The choice is used as an item index, so its values follow the item order: 0 Ask, 1 On, 2
        // Off.
        cmbInput_[i]->setCurrentIndex(int(r.inputs[i].choice));
    }
}

void frmDryRun::renderPictures()
{
    const DryRunRecord &r = s_.dryRun;
    // The X-Y path view is shown only for two-axis runs; the time view is always shown.
    picPath_->setVisible(r.twoAxis);
    // A new run reloads the report and calls refresh on both views. A selection change within the
    // same run only schedules repaints with update.
    if (r.runSerial != shownRun_) {
        shownRun_ = r.runSerial;
        // The selection is stored with the run, so the next render does not repaint the views
        // again for it.
        shownSelection_ = r.selectedSegment;
        lstReport_->clear();
        lstReport_->addItems(r.lstReport);
        picPath_->refresh();
        picTime_->refresh();
    } else if (r.selectedSegment != shownSelection_) {
        shownSelection_ = r.selectedSegment;
        picPath_->update();
        picTime_->update();
    }
}

void frmDryRun::closeEvent(QCloseEvent *event)
{
    // closing_, set by allowClose, is passed with DryRunClose to kit::closeOrHide.
    kit::closeOrHide(event, closing_, [this] { DryRunClose(s_); });
}

} // namespace klx
