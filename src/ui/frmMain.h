#pragma once

#include "operation/main_record.h"
#include "ui/twips_layout.h"

#include <QMainWindow>

#include <array>
#include <vector>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace klx {

class HoldWatch;
class LampLabel;
class MainEvents;
class UpDown;

// The operator's panel. It shows the main record, re-rendered whenever the views change,
// and forwards every operator action to the logic; it keeps no state of its own.
class frmMain : public QMainWindow
{
    Q_OBJECT
public:
    frmMain(MainRecord &record, ViewNotifier &views, MainEvents &events, const QString &lampFolder,
            QWidget *parent = nullptr);
    ~frmMain() override;

    void render();
    const TwipsLayout &twips() const { return layout_; }
    // Lays the window out again for its current font.
    void refit();
    HoldWatch *holdWatch() const { return hold_; }
    // Where the joystick window goes when the JOY button opens it: its left edge at the
    // window's left plus the button's left, its top at the window's top plus the button's
    // top plus 500 twips.
    QPoint joystickWindowPos() const;

signals:
    // The close request was granted: the application ends.
    void shutDown();
    // The logic asked for the version window.
    void aboutRequested();
    // View > Communication: the communication log.
    void communicationRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    MainRecord &rec_;
    MainEvents &events_;
    QString lampFolder_;
    TwipsLayout layout_;
    QWidget *client_ = nullptr;
    HoldWatch *hold_ = nullptr;

    QLabel *lblOnLine_ = nullptr;
    std::array<QRadioButton *, 3> optJog_{};
    std::array<QRadioButton *, 5> optSpeed_{};
    QLabel *lblX_ = nullptr;
    QLabel *lblY_ = nullptr;
    std::array<QPushButton *, 2> cmdClear_{};
    std::array<QLabel *, 2> lblPosition_{};
    std::array<QLabel *, 2> lblSpeed_{};
    std::array<QPushButton *, 4> cmdRun_{};
    std::array<QPushButton *, 2> cmdStop_{};
    std::array<QLineEdit *, 2> txtPulse_{};
    std::array<QLineEdit *, 2> txtSpeed5_{};
    std::array<UpDown *, 2> upSpeed5_{};
    std::array<QComboBox *, 2> cmbSpeedR_{};
    QPushButton *cmdJOY_ = nullptr;
    std::array<LampLabel *, 2> pctRun_{};
    std::array<LampLabel *, 2> pctError_{};
    QLabel *lblYrun_ = nullptr;
    QLabel *lblYerr_ = nullptr;
    QPushButton *cmdReset_ = nullptr;
    std::array<QCheckBox *, 2> chkHome_{};
    std::array<QLabel *, 2> lblHmStatus_{};
    std::array<QPushButton *, 2> cmdHome_{};
    QLineEdit *txtReg_ = nullptr;
    QScrollBar *VScroll1_ = nullptr;
    std::array<QCheckBox *, 2> chkProgram_{};
    std::array<QLabel *, 2> lblPrgStatus_{};
    std::array<QLabel *, 2> lblReg_{};
    std::array<QPushButton *, 3> cmdProgram_{};
    std::array<QPushButton *, 4> cmdDsp_{};
    QPushButton *cmdPosSet_ = nullptr;
    std::array<QLabel *, 2> lblError_{};

    std::array<QAction *, 18> menuPort_{};
    std::array<QAction *, 6> menuBps_{};
    std::array<QAction *, 3> menuUpPrg_{};
    std::array<QAction *, 3> menuUpPara_{};
    std::array<QAction *, 3> menuDownPrg_{};
    std::array<QAction *, 3> menuDownPara_{};
    QAction *menuVerify_ = nullptr;
    QAction *menuConnect_ = nullptr;
    std::array<QAction *, 8> menuRecent_{};

    struct ScaledFont
    {
        QWidget *widget;
        double factor;
        bool bold;
    };
    std::vector<ScaledFont> fonts_; // captions drawn larger or smaller than the window font
    bool refitting_ = false;

    void scaleFont(QWidget *w, double factor, bool bold);
    void applyFonts();
    void buildTopBand();
    void buildAxisRows();
    void buildAxisRow(int axis, int top);
    void buildLampColumn();
    void buildHomeGroup();
    void buildProgramGroup();
    void buildRightColumn();
    void buildErrorLine();
    void buildMenus();
    void buildFileMenu(QMenu *file);
    void buildCompareItems(QMenu *file);
    void buildRecentItems(QMenu *file);
    QMenu *buildTransferMenu(QMenu *parent, const QString &title, bool upload);
    void buildOptionMenu(QMenu *option);
    void wireJog();
    void wireEntries();
    void installKeyPreview();

    QLabel *label(QWidget *parent, const QString &name, const QString &text);
    QPushButton *button(QWidget *parent, const QString &name, const QString &text,
                        const QColor &colour);
    QGroupBox *group(const QString &name, const QString &title);

    void actOnDown(QObject *watched);
    bool entryKey(QObject *watched, QKeyEvent *key);
    void entryFocus(QObject *watched, QEvent *event);
    void renderRequests();
    void renderLamps();
    void renderAxisRows();
    Control reading(const Control &box) const;
    void renderGroups();
    void renderMenus();
};

} // namespace klx
