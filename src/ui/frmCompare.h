#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QTableWidget;

namespace klx {

class Session;

// The differences between the controller and the tool's data or a data file, one line per
// value: axis, item, the tool's or the file's value, the controller's value.
class frmCompare : public QWidget
{
    Q_OBJECT
public:
    explicit frmCompare(Session &session, QWidget *parent = nullptr);

    void render();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void renderTable();

    Session &s_;
    int shownGeneration_ = -1;
    QLabel *lblSummary_ = nullptr;
    QTableWidget *tblCompare_ = nullptr;
    QPushButton *cmdClose_ = nullptr;
};

} // namespace klx
