#pragma once

#include <QWidget>

class QToolButton;

namespace klx {

// The up/down control beside a Speed5 box: two small arrow buttons that report one step up
// (+1) or down (-1) per click and repeat while held.
class UpDown : public QWidget
{
    Q_OBJECT
public:
    explicit UpDown(QWidget *parent = nullptr);
    QToolButton *upButton() const { return up_; }
    QToolButton *downButton() const { return down_; }

signals:
    void stepped(int steps);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QToolButton *up_;
    QToolButton *down_;
};

} // namespace klx
