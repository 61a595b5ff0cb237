#pragma once

#include "core/prompter.h"

#include <QDialog>

class QTreeWidget;

namespace klx {

// The port list of Option > Connect: each port's name and the device behind it. Connect (the
// default button) or a double-click takes the selected port; Cancel or Esc takes none.
class frmPortSelect : public QDialog
{
    Q_OBJECT
public:
    frmPortSelect(const QList<PortChoice> &ports, int current, QWidget *parent = nullptr);
    // The chosen port's number; 0 when none was taken.
    int choice() const { return choice_; }

private:
    void take();

    QTreeWidget *lstPort_ = nullptr;
    int choice_ = 0;
};

} // namespace klx
