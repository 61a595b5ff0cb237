#pragma once

#include <QDialog>

namespace klx {

// The three-way choice of the shut-down: choice() 0 Download, 1 File, 2 Cancel, -1 when
// closed without a button.
class frmMessage : public QDialog
{
    Q_OBJECT
public:
    explicit frmMessage(const QString &message, QWidget *parent = nullptr);
    int choice() const { return choice_; }

private:
    int choice_ = -1;
};

} // namespace klx
