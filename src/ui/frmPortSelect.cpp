/*
 * Lists the given ports in a two-column tree, each item carrying its port number under
 * Qt::UserRole, and preselects the one matching current, or the first port when none matches. The
 * Connect button, or activating an item, calls take(), which reads the current item's number into
 * choice_ and accepts; Cancel rejects and leaves choice_ at 0.
 */
#include "ui/frmPortSelect.h"

#include "core/strings.h"
#include "ui/app_icon.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace klx {

frmPortSelect::frmPortSelect(const QList<PortChoice> &ports, int current, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmPortSelect"));
    setWindowTitle(kAppTitle);
    setWindowIcon(appIcon());
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("Connect to the controller on:"), this);
    label->setObjectName(QStringLiteral("lblPort"));
    layout->addWidget(label);
    lstPort_ = new QTreeWidget(this);
    lstPort_->setObjectName(QStringLiteral("lstPort"));
    lstPort_->setHeaderLabels({QStringLiteral("Port"), QStringLiteral("Device")});
    lstPort_->setRootIsDecorated(false);
    lstPort_->setAllColumnsShowFocus(true);
    lstPort_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    label->setBuddy(lstPort_);
    for (const PortChoice &p : ports) {
        auto *item = new QTreeWidgetItem(lstPort_, {p.name, p.description});
        // The port number is kept with the item in column 0; take reads it back from there.
        item->setData(0, Qt::UserRole, p.number);
        // The first item is selected at once and a later item with the matching number replaces
        // it. With ports 3, 5 and 7 and current 5, item 5 ends up selected; with current 9, item 3
        // stays selected.
        if (p.number == current || !lstPort_->currentItem())
            lstPort_->setCurrentItem(item);
    }
    // The port column has already been sized to its contents, so the width leaves 360 pixels for
    // the device column.
    lstPort_->setMinimumWidth(lstPort_->header()->sectionSize(0) + 360);
    layout->addWidget(lstPort_);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    QPushButton *connectButton =
        buttons->addButton(QStringLiteral("Connect"), QDialogButtonBox::AcceptRole);
    connectButton->setObjectName(QStringLiteral("cmdConnect"));
    connectButton->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &frmPortSelect::take);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Activating an item takes it just as Connect does.
    connect(lstPort_, &QTreeWidget::itemActivated, this, &frmPortSelect::take);
    lstPort_->setFocus();
}

void frmPortSelect::take()
{
    // With an empty list there is no current item, so the dialog still accepts but choice_ stays
    // 0.
    if (const QTreeWidgetItem *item = lstPort_->currentItem())
        choice_ = item->data(0, Qt::UserRole).toInt();
    accept();
}

} // namespace klx
