#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace klx {

class Session;

// The progress window of uploads and downloads. It shows the session's progress record,
// appears and disappears with it, and its Cancel button (or its close box) cancels the
// running transfer.
class frmProgBar : public QDialog
{
    Q_OBJECT
public:
    explicit frmProgBar(Session &s, QWidget *parent = nullptr);
    void render();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    Session &s_;
    QLabel *lblMsg_;
    QProgressBar *ProgressBar1_;
    QPushButton *cmdCancel_;
};

} // namespace klx
