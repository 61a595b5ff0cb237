/*
 * Mirrors the session's progress record in a tool dialog. render() runs at construction and on
 * every views change. It copies the title, message label, Cancel button, bar range and visibility
 * from the record. The window never decides on its own whether it is shown; it follows
 * r.frmProgBar.visible. The Cancel button and the close box both call ProgBarCancel.
 */
#include "ui/frmProgBar.h"

#include "operation/prog_bar.h"
#include "operation/session.h"
#include "ui/control_render.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace klx {

frmProgBar::frmProgBar(Session &s, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      s_(s)
{
    setObjectName(QStringLiteral("frmProgBar"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(12);
    lblMsg_ = new QLabel(this);
    lblMsg_->setObjectName(QStringLiteral("lblMsg"));
    lblMsg_->setMinimumWidth(320);
    layout->addWidget(lblMsg_);
    ProgressBar1_ = new QProgressBar(this);
    ProgressBar1_->setObjectName(QStringLiteral("ProgressBar1"));
    layout->addWidget(ProgressBar1_);
    cmdCancel_ = new QPushButton(this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel_->setMinimumWidth(100);
    layout->addWidget(cmdCancel_, 0, Qt::AlignHCenter);
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { ProgBarCancel(s_); });
    // Every change to any view re-renders this window, so render() must stay cheap and free of
    // side effects beyond the widgets.
    connect(&s.views, &ViewNotifier::changed, this, &frmProgBar::render);
    render();
    layout->setSizeConstraint(QLayout::SetFixedSize); // follows the font
}

void frmProgBar::render()
{
    const ProgBarRecord &r = s_.progBar;
    // The title and visibility are written only when they differ. Repeated renders therefore do
    // not retitle or re-show an unchanged window.
    if (windowTitle() != r.frmProgBar.text)
        setWindowTitle(r.frmProgBar.text);
    renderLabel(lblMsg_, r.lblMsg);
    renderButton(cmdCancel_, r.cmdCancel);
    // The maximum is kept at least 1 because a 0..0 range makes QProgressBar show a busy
    // indicator. For example, maximum 0 with value 0 shows an empty bar of 0 out of 1.
    ProgressBar1_->setMaximum(std::max(1, r.maximum));
    ProgressBar1_->setValue(r.value);
    if (isVisible() != r.frmProgBar.visible)
        setVisible(r.frmProgBar.visible);
}

void frmProgBar::closeEvent(QCloseEvent *event)
{
    // Closing the window while the record still shows it counts as Cancel. If the record has
    // already hidden the window, no extra cancel is sent.
    if (s_.progBar.frmProgBar.visible)
        ProgBarCancel(s_);
    event->accept();
}

} // namespace klx
