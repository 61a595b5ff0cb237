#pragma once

#include "ui/twips_layout.h"

#include <QWidget>

#include <array>
#include <functional>

class QComboBox;
class QPushButton;

namespace klx {

class HoldWatch;
class Session;

// The joystick pad: four direction buttons around a centre stop, four corner buttons that
// drive both axes, stop buttons between them, and the lists that label the pad.
class frmJOY : public QWidget
{
    Q_OBJECT
public:
    explicit frmJOY(Session &session, QWidget *parent = nullptr);

    void render();
    // First place: at the right edge of the screen, its bottom 1000 twips above the
    // screen's bottom.
    void placeAtScreenEdge();
    // Where the window goes each time it is shown (next to the main window's JOY button).
    void placeBeforeShowing(std::function<QPoint()> where) { where_ = std::move(where); }
    void allowClose() { closing_ = true; }

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void refit();
    Session &s_;
    TwipsLayout layout_;
    bool closing_ = false;
    std::function<QPoint()> where_;
    HoldWatch *holdRun_ = nullptr;
    HoldWatch *holdXY_ = nullptr;

    std::array<QPushButton *, 4> cmdRun_{};
    std::array<QPushButton *, 4> cmdRunXY_{};
    std::array<QPushButton *, 5> cmdStop_{};
    QComboBox *cmbXY_ = nullptr;
    std::array<QComboBox *, 2> cmbDirection_{};
    QPushButton *cmdClose_ = nullptr;

    void buildPad();
    void buildLists();
    QComboBox *list(const QString &name, const QStringList &items, int left, int top);
};

} // namespace klx
