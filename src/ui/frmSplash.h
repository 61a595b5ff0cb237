#pragma once

#include <QWidget>

namespace klx {

// The splash window of start-up: product, "Motion Controller" and the application's
// version. Any key closes it early.
class frmSplash : public QWidget
{
    Q_OBJECT
public:
    explicit frmSplash(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace klx
