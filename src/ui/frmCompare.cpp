/*
 * Shows the session's compare record as a word-wrapped summary and a read-only four-column table,
 * and redraws through render on every change from the session's view notifier. render treats the
 * record as the only source of state. It hides the window when the record says hidden. Otherwise
 * it syncs the enabled state, refills the label and table only when the record's generation
 * differs from the one last shown, and brings the window up if it is not visible. Both the Close
 * button and the title-bar close go through CompareClose.
 */
#include "ui/frmCompare.h"

#include "operation/compare_controller.h"
#include "operation/session.h"
#include "ui/widget_kit.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace klx {

frmCompare::frmCompare(Session &session, QWidget *parent) : QWidget(parent, Qt::Window), s_(session)
{
    setObjectName(QStringLiteral("frmCompare"));
    setWindowTitle(QStringLiteral("Compare with Controller"));
    lblSummary_ = kit::label(this, QStringLiteral("lblSummary"), QString());
    lblSummary_->setWordWrap(true);
    tblCompare_ = new QTableWidget(0, 4, this);
    tblCompare_->setObjectName(QStringLiteral("tblCompare(0)"));
    tblCompare_->setAccessibleName(QStringLiteral("Differences from the controller"));
    tblCompare_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblCompare_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblCompare_->verticalHeader()->setVisible(false);
    tblCompare_->horizontalHeader()->setStretchLastSection(true);
    cmdClose_ = kit::button(this, QStringLiteral("cmdClose"), QStringLiteral("Close"));
    connect(cmdClose_, &QPushButton::clicked, this, [this] { CompareClose(s_); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdClose_);
    auto *layout = new QVBoxLayout(kit::scrolledContent(this));
    layout->addWidget(lblSummary_);
    layout->addWidget(tblCompare_);
    layout->addLayout(buttons);
    kit::fitOnScreen(this, QSize(640, 420));
    // The constructor does not call render, so the window stays hidden until the first change
    // notification.
    connect(&s_.views, &ViewNotifier::changed, this, &frmCompare::render);
}

void frmCompare::renderTable()
{
    const CompareRecord &r = s_.compare;
    // The third header comes from the record's oursHeading, so it can name either the tool or the
    // data file.
    tblCompare_->setHorizontalHeaderLabels({QStringLiteral("Axis"), QStringLiteral("Item"),
                                            r.oursHeading, QStringLiteral("Controller")});
    // Setting the row count trims or extends the table, and setItem replaces any item already in a
    // cell, so old rows from an earlier generation are not kept.
    tblCompare_->setRowCount(int(r.rows.size()));
    for (int i = 0; i < int(r.rows.size()); ++i) {
        const CompareRow &row = r.rows.at(i);
        const QString cells[] = {row.axis, row.item, row.ours, row.controller};
        for (int c = 0; c < 4; ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            tblCompare_->setItem(i, c, item);
        }
    }
    tblCompare_->resizeColumnsToContents();
}

void frmCompare::render()
{
    const CompareRecord &r = s_.compare;
    if (!r.windowVisible) {
        if (isVisible())
            hide();
        return;
    }
    if (isEnabled() != r.enabled)
        setEnabled(r.enabled);
    // shownGeneration_ starts at -1, so the first visible render fills the table unless the
    // record's generation is itself -1.
    if (shownGeneration_ != r.generation) {
        shownGeneration_ = r.generation;
        lblSummary_->setText(r.summary);
        renderTable();
    }
    if (!isVisible()) {
        show();
        raise();
        activateWindow();
    }
}

void frmCompare::closeEvent(QCloseEvent *event)
{
    // The widget refuses to close itself; it hides only when a later render finds windowVisible
    // false.
    event->ignore();
    CompareClose(s_);
}

} // namespace klx
