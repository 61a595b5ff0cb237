#pragma once

#include "ui/twips_layout.h"
#include "ui/widget_kit.h"

#include <QHash>
#include <QMainWindow>
#include <QModelIndex>

#include <array>
#include <utility>

class QAction;
class QComboBox;
class QFontMetrics;
class QItemSelection;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTableView;

namespace klx {

class frmEditMsg;
class ProgramGridModel;
class ProgramUndo;
class Session;

// The program edit window: the program table in a grid, one register of both axes in the
// edit row below it, the File and Edit menus.
class frmPrgEdit : public QMainWindow
{
    Q_OBJECT
public:
    explicit frmPrgEdit(Session &session, QWidget *parent = nullptr);
    ~frmPrgEdit() override;

    void render();
    // First place, when first shown: 1000 twips left of and above the main window.
    void placeBy(const QWidget *mainWindow) { firstPlace_.setMainWindow(mainWindow); }
    void allowClose() { closing_ = true; }
    QTableView *grid() const { return MSFlexGrid1_; }
    frmEditMsg *editMessage() const { return editMsg_; }
    ProgramUndo *undoHistory() const { return undo_; }

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void refit();
    Session &s_;
    TwipsLayout layout_;
    kit::FirstPlace firstPlace_{1000};
    bool closing_ = false;
    bool syncing_ = false; // the window itself is moving the grid's selection or scroll
    int focusSerial_ = 0;
    std::pair<double, int> headsFitFor_{0.0, 0}; // scale and column count the heads fit
    QModelIndex anchor_;
    QHash<int, Qt::KeyboardModifiers> keyDown_; // grid keys held, with their modifiers
    QWidget *client_ = nullptr;

    std::array<QLabel *, 2> lblHead_{};
    QTableView *MSFlexGrid1_ = nullptr;
    ProgramGridModel *model_ = nullptr;
    QLabel *lblBoth_ = nullptr;
    QLabel *lblX_ = nullptr;
    QLabel *lblY_ = nullptr;
    QLineEdit *txtReg_ = nullptr;
    QScrollBar *VScroll1_ = nullptr;
    std::array<QComboBox *, 9> cmbSet_{};
    std::array<QLineEdit *, 2> txtData_{};
    std::array<QLabel *, 2> lblHi_{};
    std::array<QLineEdit *, 2> txtSubData_{};
    std::array<QPushButton *, 2> cmdEdit_{};
    QPushButton *cmdClose_ = nullptr;
    QLabel *lblOnLine_ = nullptr;
    std::array<QLabel *, 6> refLabel_{};
    std::array<QAction *, 2> menuFile_{};
    std::array<QAction *, 6> menuEdit_{};
    QAction *menuDryRun_ = nullptr;
    frmEditMsg *editMsg_ = nullptr;
    ProgramUndo *undo_ = nullptr;

    void buildGrid();
    void buildEditRow();
    void buildAxisLine(int k, int top);
    void buildButtons();
    void buildReferenceLabels();
    void buildMenus();
    void wireGrid();
    void wireRegister();
    QLineEdit *entry(const QString &name, int maxLength);

    void gridPressed(const QModelIndex &index);
    void gridSelectionChanged();
    void gridCurrentChanged(const QModelIndex &current);
    void forwardSelection();
    bool gridKey(QKeyEvent *key, bool release);
    Qt::KeyboardModifiers keyDownModifiers(QKeyEvent *key, bool release);

    void renderGrid();
    void fitHeaderFont();
    bool headsFit(const QFontMetrics &metrics) const;
    void renderGridSelection();
    void renderEditRow();
    void renderFocus();
};

} // namespace klx
