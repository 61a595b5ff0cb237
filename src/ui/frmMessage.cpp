/*
 * Shows a message above three buttons in a fixed-size dialog. Clicking a button records its index
 * and accepts the dialog, so choice() tells the caller which button ended it.
 */
#include "ui/frmMessage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace klx {

frmMessage::frmMessage(const QString &message, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmMessage"));
    setWindowTitle(QStringLiteral("Message"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(18);
    auto *label = new QLabel(message, this);
    label->setObjectName(QStringLiteral("lblMessage"));
    layout->addWidget(label);
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    const char *captions[] = {"Download", "File", "Cancel"};
    // Buttons are created from index 2 down to 0 so the row reads right to left in index order.
    for (int i : {2, 1, 0}) { // left to right: Cancel, File, Download
        auto *b = new QPushButton(QLatin1String(captions[i]), this);
        // The index in the object name matches the captions array, so cmdExec(0) is Download.
        b->setObjectName(QStringLiteral("cmdExec(%1)").arg(i));
        b->setMinimumSize(96, 32);
        // Turning off auto-default keeps a focused button from becoming the dialog's default.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, i] {
            // choice_ is set before accept(), so it already holds the index when the caller reads
            // it.
            choice_ = i;
            accept();
        });
        row->addWidget(b);
    }
    layout->addLayout(row);
    layout->setSizeConstraint(QLayout::SetFixedSize); // follows the font
}

} // namespace klx
