#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace klx {

class CommLogModel;
class Session;

// The communication log: every line on the wire with its time and what the link did with
// it, filters, pause, copy, save, clear, and a line to send one raw command.
class frmComm : public QWidget
{
    Q_OBJECT
public:
    explicit frmComm(Session &session, QWidget *parent = nullptr);
    ~frmComm() override;

    CommLogModel &model() { return *model_; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QLayout *buildFilters();
    QLayout *buildCommandLine();
    void buildTable();
    void togglePause();
    void copy();
    void sendLine();
    void showCount();

    Session &s_;
    CommLogModel *model_ = nullptr;
    QTableView *lstComm_ = nullptr;
    QCheckBox *chkHidePolling_ = nullptr;
    QCheckBox *chkOnlyErrors_ = nullptr;
    QLineEdit *txtFind_ = nullptr;
    QPushButton *cmdPause_ = nullptr;
    QPushButton *cmdCopy_ = nullptr;
    QPushButton *cmdSave_ = nullptr;
    QPushButton *cmdClear_ = nullptr;
    QLineEdit *txtCommand_ = nullptr;
    QPushButton *cmdSend_ = nullptr;
    QLabel *lblCount_ = nullptr;
    QLabel *lblSendResult_ = nullptr;
    bool atBottom_ = true;
};

} // namespace klx
