#pragma once

#include "operation/parameter_record.h"
#include "ui/twips_layout.h"
#include "ui/widget_kit.h"

#include <QList>
#include <QWidget>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace klx {

class Session;

// The parameter/mode window: three pages of lists and entry boxes for both axes.
class frmParameter : public QWidget
{
    Q_OBJECT
public:
    explicit frmParameter(Session &session, QWidget *parent = nullptr);

    void render();
    // First place, when first shown: about 33 pixels left of and above the main window.
    void placeBy(const QWidget *mainWindow) { firstPlace_.setMainWindow(mainWindow); }
    void allowClose() { closing_ = true; }

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void refit();
    void alignRowLabels();
    Session &s_;
    TwipsLayout layout_;
    kit::FirstPlace firstPlace_{495};
    bool closing_ = false;
    int focusSerial_ = 0;

    QTabWidget *SSTab1_ = nullptr;
    std::array<QLabel *, 6> heads_{}; // lblModeX, lblModeY, lblParaX, lblParaY, lblHomeX, lblHomeY
    std::array<std::array<QComboBox *, kModeItems>, 2> cmbMode_{};
    std::array<std::array<QComboBox *, kHomeItems>, 2> cmbHome_{};
    std::array<std::array<QLineEdit *, kParamRows>, 2> txtPara_{};
    QLabel *lblRang_ = nullptr;
    QList<QLabel *> rowLabels_; // the mode and home-search row labels
    QLabel *lblOnLine_ = nullptr;
    QPushButton *cmdClose_ = nullptr;

    QWidget *page(const QString &name, const QString &title);
    void columnHeads(QWidget *page, int first, const char *x, const char *y, const int (&left)[2],
                     int width);
    void buildModePage();
    void buildParameterPage();
    void buildHomePage();
    QComboBox *list(QWidget *page, const QString &name, const QStringList &items, int left,
                    int top);
    ParamBox boxOf(QObject *watched) const;
    bool boxKey(ParamBox box, QKeyEvent *key);
    void boxFocus(ParamBox box, QEvent *event);
    void renderLists();
    void renderFocus();
};

} // namespace klx
