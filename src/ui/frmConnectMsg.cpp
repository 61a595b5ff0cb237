/*
 * Builds a small fixed-size dialog holding the application icon and one wait message; it has no
 * logic of its own, and its creator shows and closes it.
 */
#include "ui/frmConnectMsg.h"

#include "ui/app_icon.h"

#include <QHBoxLayout>
#include <QLabel>

namespace klx {

frmConnectMsg::frmConnectMsg(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("frmConnectMsg"));
    setWindowTitle(QStringLiteral("Message"));
    setWindowIcon(appIcon());
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(16);
    auto *icon = new QLabel(this);
    icon->setPixmap(appIcon().pixmap(32, 32));
    layout->addWidget(icon);
    auto *label = new QLabel(QStringLiteral("Please wait for a while try out Connection."), this);
    label->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(label);
    layout->setSizeConstraint(QLayout::SetFixedSize); // follows the font
}

} // namespace klx
