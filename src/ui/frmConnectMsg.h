#pragma once

#include <QDialog>

namespace klx {

// Shown, not modal, while a connection is being tried.
class frmConnectMsg : public QDialog
{
    Q_OBJECT
public:
    explicit frmConnectMsg(QWidget *parent = nullptr);
};

} // namespace klx
