#pragma once

#include "core/prompter.h"

#include <QDialog>

namespace klx {

// The program error window: the program error log, "Continue", and "Download Cancel" when
// the operator may still stop the download.
class frmPrgError : public QDialog
{
    Q_OBJECT
public:
    frmPrgError(const QString &messageText, bool offerCancel, QWidget *parent = nullptr);
    PrgErrorChoice choice() const { return choice_; }

private:
    PrgErrorChoice choice_ = PrgErrorChoice::Closed;
};

} // namespace klx
