#pragma once

#include <QDialog>

namespace klx {

// The model selection window of an off-line start. result(): 0 two-axis ("KLX-2RT"),
// 1 one-axis ("KLX-1RT"), -1 closed without a choice.
class frmSelStyle : public QDialog
{
    Q_OBJECT
public:
    explicit frmSelStyle(QWidget *parent = nullptr);
    int choice() const { return choice_; }

private:
    int choice_ = -1;
};

} // namespace klx
