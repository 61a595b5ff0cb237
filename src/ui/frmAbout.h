#pragma once

#include <QDialog>

namespace klx {

class Session;

// The version window: the product, the controller's firmware version and the application's.
class frmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit frmAbout(const Session &s, QWidget *parent = nullptr);

private:
    void showSystemInformation();
};

} // namespace klx
