/*
 * A top-level window over the link's communication trace: CommLogModel supplies filtered rows to a
 * table, and the filter boxes, Pause, Copy, Save and Clear all act on that model. The model is
 * live only while the window is shown, switched in the show and hide events. A command line sends
 * one raw line through the session, then refreshes the model. The count label follows the model's
 * refreshed signal and the pause state.
 */
#include "ui/frmComm.h"

#include "operation/comm_log.h"
#include "operation/comm_log_model.h"
#include "operation/session.h"
#include "ui/widget_kit.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace klx {

namespace {

// Error rows in red, so a fault stands out in a screen of polling.
class ErrorRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // Takes the normal options, then colours the text red for rows the model marks with
        // ErrorRole.
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.data(CommLogModel::ErrorRole).toBool())
            option->palette.setColor(QPalette::Text, QColor(192, 0, 0));
    }
};

QCheckBox *checkBox(QWidget *parent, const QString &name, const QString &text)
{
    auto *c = new QCheckBox(text, parent);
    c->setObjectName(name);
    return c;
}

QLineEdit *lineEdit(QWidget *parent, const QString &name, const QString &placeholder,
                    const QString &accessibleName)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setPlaceholderText(placeholder);
    e->setAccessibleName(accessibleName);
    e->setClearButtonEnabled(true);
    return e;
}

} // namespace

frmComm::frmComm(Session &session, QWidget *parent) : QWidget(parent, Qt::Window), s_(session)
{
    setObjectName(QStringLiteral("frmComm"));
    setWindowTitle(QStringLiteral("Communication"));
    // The model is parented to the window and reads the session link's trace.
    model_ = new CommLogModel(s_.link.trace(), this);
    // The table is built before the layout takes lstComm_; buildFilters connects its widgets to
    // model_, which exists by then.
    buildTable();
    lblCount_ = kit::label(this, QStringLiteral("lblCount(0)"), QString());
    auto *layout = new QVBoxLayout(kit::scrolledContent(this));
    layout->addLayout(buildFilters());
    layout->addWidget(lstComm_);
    layout->addLayout(buildCommandLine());
    layout->addWidget(lblCount_);
    connect(model_, &CommLogModel::refreshed, this, &frmComm::showCount);
    // Starts at 760x480, fitted to the screen by kit::fitOnScreen.
    kit::fitOnScreen(this, QSize(760, 480));
    // Fills the count before the model first sends refreshed.
    showCount();
}

frmComm::~frmComm() = default;

void frmComm::buildTable()
{
    lstComm_ = new QTableView(this);
    lstComm_->setObjectName(QStringLiteral("lstComm(0)"));
    lstComm_->setAccessibleName(QStringLiteral("Lines on the wire"));
    lstComm_->setModel(model_);
    lstComm_->setItemDelegate(new ErrorRowDelegate(lstComm_));
    lstComm_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    lstComm_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstComm_->setWordWrap(false);
    lstComm_->setShowGrid(false);
    // Fixed row heights and column widths: the view never measures 100,000 rows.
    QHeaderView *rows = lstComm_->verticalHeader();
    rows->setVisible(false);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // Row height is the fixed font's line height plus 4 px.
    rows->setDefaultSectionSize(lstComm_->fontMetrics().height() + 4);
    QHeaderView *columns = lstComm_->horizontalHeader();
    columns->setStretchLastSection(true);
    // Column widths count in widths of "0" in the fixed font: 13, 5 and 30 digits.
    const int digit = lstComm_->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    lstComm_->setColumnWidth(CommLogModel::TimeColumn, digit * 13);
    lstComm_->setColumnWidth(CommLogModel::DirectionColumn, digit * 5);
    lstComm_->setColumnWidth(CommLogModel::TextColumn, digit * 30);
    // Follows the newest line unless the operator scrolled away from it.
    connect(model_, &QAbstractItemModel::rowsAboutToBeInserted, this, [this] {
        // Read before the rows arrive; afterwards the maximum has grown and the old bottom no
        // longer matches it.
        const QScrollBar *bar = lstComm_->verticalScrollBar();
        atBottom_ = bar->value() == bar->maximum();
    });
    connect(model_, &QAbstractItemModel::rowsInserted, this, [this] {
        // Scrolls only when the view was at the bottom before the insert.
        if (atBottom_)
            lstComm_->scrollToBottom();
    });
}

QLayout *frmComm::buildFilters()
{
    chkHidePolling_ =
        checkBox(this, QStringLiteral("chkHidePolling(0)"), QStringLiteral("Hide polling"));
    chkOnlyErrors_ =
        checkBox(this, QStringLiteral("chkOnlyErrors(0)"), QStringLiteral("Only errors"));
    txtFind_ = lineEdit(this, QStringLiteral("txtFind(0)"), QStringLiteral("Find"),
                        QStringLiteral("Show only lines containing"));
    cmdPause_ = kit::button(this, QStringLiteral("cmdPause(0)"), QStringLiteral("Pause"));
    cmdCopy_ = kit::button(this, QStringLiteral("cmdCopy(0)"), QStringLiteral("Copy"));
    cmdSave_ = kit::button(this, QStringLiteral("cmdSave(0)"), QStringLiteral("Save..."));
    cmdClear_ = kit::button(this, QStringLiteral("cmdClear(0)"), QStringLiteral("Clear"));
    cmdPause_->setToolTip(QStringLiteral("Hold the table still; the log goes on recording"));
    cmdCopy_->setToolTip(QStringLiteral("Copy the selected lines, or all lines shown"));
    cmdSave_->setToolTip(QStringLiteral("Save the lines shown to a text file"));
    cmdClear_->setToolTip(QStringLiteral("Forget every line recorded so far"));
    // Filter changes go straight to the model, which decides the rows shown.
    connect(chkHidePolling_, &QCheckBox::toggled, model_, &CommLogModel::setHidePolling);
    connect(chkOnlyErrors_, &QCheckBox::toggled, model_, &CommLogModel::setOnlyErrors);
    connect(txtFind_, &QLineEdit::textChanged, model_, &CommLogModel::setFind);
    connect(cmdPause_, &QPushButton::clicked, this, &frmComm::togglePause);
    connect(cmdCopy_, &QPushButton::clicked, this, &frmComm::copy);
    // Saving goes through the session with the model's current rows.
    connect(cmdSave_, &QPushButton::clicked, this, [this] { SaveCommLog(s_, *model_); });
    connect(cmdClear_, &QPushButton::clicked, model_, &CommLogModel::clear);
    auto *row = new QHBoxLayout;
    // The widgets sit in the row in this list's order.
    for (QWidget *w : std::initializer_list<QWidget *>{chkHidePolling_, chkOnlyErrors_, txtFind_,
                                                       cmdPause_, cmdCopy_, cmdSave_, cmdClear_})
        row->addWidget(w);
    return row;
}

QLayout *frmComm::buildCommandLine()
{
    txtCommand_ = lineEdit(this, QStringLiteral("txtCommand(0)"),
                           QStringLiteral("A raw line for the controller, e.g. VER"),
                           QStringLiteral("Raw command line"));
    cmdSend_ = kit::button(this, QStringLiteral("cmdSend(0)"), QStringLiteral("Send"));
    cmdSend_->setToolTip(QStringLiteral("Send the line between two poll steps; refused during a "
                                        "transfer. A line can move an axis."));
    lblSendResult_ = kit::label(this, QStringLiteral("lblSendResult(0)"), QString());
    connect(txtCommand_, &QLineEdit::returnPressed, this, &frmComm::sendLine);
    connect(cmdSend_, &QPushButton::clicked, this, &frmComm::sendLine);
    auto *row = new QHBoxLayout;
    // Stretch 1 gives the command field the spare width.
    row->addWidget(txtCommand_, 1);
    row->addWidget(cmdSend_);
    row->addWidget(lblSendResult_);
    return row;
}

void frmComm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The model follows the trace only while shown; showing also jumps to the newest line.
    model_->setLive(true);
    lstComm_->scrollToBottom();
}

void frmComm::hideEvent(QHideEvent *event)
{
    // Live updates stop while the window is hidden.
    model_->setLive(false);
    QWidget::hideEvent(event);
}

void frmComm::togglePause()
{
    // Pausing holds the table while the log goes on; the count then reports how many new lines are
    // held.
    model_->setPaused(!model_->paused());
    cmdPause_->setText(model_->paused() ? QStringLiteral("Resume") : QStringLiteral("Pause"));
    showCount();
}

void frmComm::copy()
{
    QList<int> rows;
    for (const QModelIndex &i : lstComm_->selectionModel()->selectedRows())
        rows << i.row();
    // Selected rows may not come in table order, so they are sorted; with no selection every row
    // shown is copied.
    std::sort(rows.begin(), rows.end());
    QApplication::clipboard()->setText(rows.isEmpty() ? model_->allText() : model_->text(rows));
}

void frmComm::sendLine()
{
    // Send stays disabled for the whole SendRawLine call.
    cmdSend_->setEnabled(false);
    const RawResult r = SendRawLine(s_, txtCommand_->text());
    cmdSend_->setEnabled(true);
    lblSendResult_->setText(rawOutcomeText(r));
    if (r.outcome == RawOutcome::Sent)
        txtCommand_->selectAll();
    // Refreshed at once so the exchange shows in the table.
    model_->refresh();
}

void frmComm::showCount()
{
    QString text = QStringLiteral("%1 lines shown").arg(model_->rowCount());
    // While paused the count also gives the number of lines held back.
    if (model_->paused())
        text += QStringLiteral("; paused, %1 new lines held").arg(model_->waiting());
    lblCount_->setText(text);
}

} // namespace klx
