#pragma once

#include "core/view_state.h"
#include "ui/twips_layout.h"
#include "ui/widget_kit.h"

#include <QWidget>

#include <array>

class QLabel;
class QPushButton;

namespace klx {

class LampLabel;
class Session;

// The input/output monitor: lamps of the CN3 parallel inputs, the sensor inputs of each
// axis and the six outputs. A double click on an output's caption or lamp switches it.
class frmIO : public QWidget
{
    Q_OBJECT
public:
    frmIO(Session &session, const QString &lampFolder, QWidget *parent = nullptr);

    void render();
    // First place, when first shown: 1500 twips left of and above the main window.
    void placeBy(const QWidget *mainWindow) { firstPlace_.setMainWindow(mainWindow); }
    // Lets the next close request close the window (the application is ending).
    void allowClose() { closing_ = true; }

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void refit();
    Session &s_;
    QString lampFolder_;
    TwipsLayout layout_;
    kit::FirstPlace firstPlace_{1500};
    bool closing_ = false;

    std::array<LampLabel *, 16> pctCN3Input_{};
    std::array<LampLabel *, 8> pctXInput_{};
    std::array<LampLabel *, 8> pctYInput_{};
    std::array<LampLabel *, 6> pctOutput_{};
    std::array<QLabel *, 6> lblOutput_{};
    std::array<QLabel *, 8> lblInputY_{};
    QLabel *lblInputCN3Y_ = nullptr;
    QLabel *lblOnLine_ = nullptr;
    QPushButton *cmdClose_ = nullptr;

    QWidget *box(QWidget *parent, const QString &name, const QString &title, QRect twips);
    LampLabel *lamp(QWidget *parent, const QString &name, int left, int top);
    QLabel *caption(QWidget *parent, const QString &name, const QString &text, int left, int top);
    void buildCn3(int top);
    void buildAxis(int axis, int top);
    void buildOutput(QWidget *parent, int k, int left, int top);
    void renderVisibility();
    template <std::size_t N>
    void renderLamps(const std::array<LampLabel *, N> &lamps, const std::array<Lamp, N> &rec);
};

} // namespace klx
