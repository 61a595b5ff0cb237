#pragma once

#include <QDialog>

#include <memory>

class QMessageBox;

namespace klx {

class Session;

// The version window: the product, the controller's firmware version and the application's.
class frmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit frmAbout(const Session &s, QWidget *parent = nullptr);

    // What "System Infomation" says when the desktop has no system information viewer.
    static std::unique_ptr<QMessageBox> noSystemInformationBox(QWidget *parent = nullptr);

private:
    void showSystemInformation();
};

} // namespace klx
