/*
 * Builds and runs the main window of the controller tool. The constructor lays out every widget at
 * fixed twips positions through layout_, connects each control to a MainEvents handler, and
 * installs one event filter on the window and all its children for keys, left presses and focus
 * changes. render() copies the shared MainRecord into the widgets whenever ViewNotifier::changed
 * fires, so the window's state lives in the record and the widgets only mirror it. Most handlers
 * run through a queued call, so the widget finishes its own event before the handler, which may
 * wait on the controller, runs. Fonts are stored with scale factors and reapplied on every refit,
 * which reruns the layout for the current desktop font.
 */
#include "ui/frmMain.h"

#include "operation/main_events.h"
#include "ui/control_help.h"
#include "ui/control_render.h"
#include "ui/data_file_drop.h"
#include "ui/hold_watch.h"
#include "ui/lamp_label.h"
#include "ui/up_down.h"
#include "ui/widget_kit.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

namespace klx {

using kit::indexed;
using kit::kLightGreen;
using kit::kLightRed;
using kit::kLightYellow;

namespace {

// Button and status colours used only in this window; the light green, red and yellow come from
// the shared widget kit.
const QColor kStrongRed(255, 112, 112);
const QColor kLightCyan(192, 255, 255);
const QColor kLightBlue(192, 216, 255);
const QColor kBlue(112, 144, 255);
const QColor kStatusGrey(224, 224, 224);

// Fills the widget's own background with `background` and draws its text in `text`, greying the
// text while disabled; setAutoFillBackground is needed or the Window colour would not be painted
// behind a label.
void setColours(QWidget *w, const QColor &background, const QColor &text)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, background);
    pal.setColor(QPalette::WindowText, text);
    pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(160, 160, 160));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// A read-out box: the desktop's entry colours (white and black on a light desktop), with
// `text` for its text when given. Roles, not colours, so a palette change reaches it.
void readOut(QLabel *l, const QColor &text = QColor())
{
    l->setBackgroundRole(QPalette::Base);
    l->setForegroundRole(QPalette::Text);
    l->setAutoFillBackground(true);
    QPalette pal = l->palette();
    if (text.isValid())
        pal.setColor(QPalette::Text, text);
    pal.setColor(QPalette::Disabled, QPalette::Text, QColor(160, 160, 160));
    l->setPalette(pal);
}

void sunken(QLabel *l)
{
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
}

// Defer a handler that may wait on the controller until the widget has had its event, so a
// release that arrives during the wait finds the widget in its pressed state.
template <typename F> void later(QObject *context, F f)
{
    QMetaObject::invokeMethod(context, std::move(f), Qt::QueuedConnection);
}

} // namespace

frmMain::frmMain(MainRecord &record, ViewNotifier &views, MainEvents &events,
                 const QString &lampFolder, QWidget *parent)
    : QMainWindow(parent), rec_(record), events_(events), lampFolder_(lampFolder)
{
    setObjectName(QStringLiteral("frmMain"));
    // Only title, system menu and close hints are given, so the window has no minimise or maximise
    // button, and the fixed-size hint matches the SetFixedSize constraint set below.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("client"));
    setCentralWidget(client_);
    // Each build step places its widgets in twips through layout_; the steps must all run before
    // installKeyPreview, which filters only the children that exist when it is called.
    buildTopBand();
    buildAxisRows();
    buildLampColumn();
    buildHomeGroup();
    buildProgramGroup();
    buildRightColumn();
    buildErrorLine();
    buildMenus();
    describeMainWindow(this);
    wireJog();
    wireEntries();
    installKeyPreview();
    setAcceptDrops(true); // a data file dropped on the window opens as with File > Open
    // With a fixed size constraint the window always takes the size of the central widget, which
    // refit sets from the 9600 by 7200 twips area.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // refit runs before the first render so that fonts and geometry are final before any text is
    // shown.
    refit();
    // Every later change of the record reaches the widgets through this one connection; nothing
    // else redraws them.
    connect(&views, &ViewNotifier::changed, this, &frmMain::render);
    render();
}

frmMain::~frmMain() = default;

QLabel *frmMain::label(QWidget *parent, const QString &name, const QString &text)
{
    // Plain text format keeps record text such as error messages from being read as rich text
    // markup.
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    return l;
}

QPushButton *frmMain::button(QWidget *parent, const QString &name, const QString &text,
                             const QColor &colour)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    // A disabled button keeps a pale trace of its colour and greys its caption.
    QPalette pal = b->palette();
    // Active and Inactive get the full colour so the button looks the same whether or not the
    // window has focus.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::Button, colour);
        pal.setColor(group, QPalette::ButtonText, Qt::black);
    }
    const QColor grey(236, 236, 236);
    // The disabled fill is one part colour to three parts grey; for kStrongRed (255, 112, 112) it
    // is ((255 + 708) / 4, (112 + 708) / 4, (112 + 708) / 4) = (240, 205, 205).
    pal.setColor(QPalette::Disabled, QPalette::Button,
                 QColor((colour.red() + 3 * grey.red()) / 4,
                        (colour.green() + 3 * grey.green()) / 4,
                        (colour.blue() + 3 * grey.blue()) / 4));
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(150, 150, 150));
    b->setPalette(pal);
    return b;
}

QGroupBox *frmMain::group(const QString &name, const QString &title)
{
    // Groups are children of client_, so their own children are positioned relative to the group
    // box.
    auto *g = new QGroupBox(title, client_);
    g->setObjectName(name);
    return g;
}

void frmMain::buildTopBand()
{
    auto *frame = new QFrame(client_);
    frame->setObjectName(QStringLiteral("fraOnLine"));
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Sunken);
    // The four numbers are left, top, width and height in twips; lblOnLine_ sits inside this
    // frame, so its position is relative to the frame.
    layout_.place(frame, 120, 90, 1920, 1050);
    lblOnLine_ = label(frame, QStringLiteral("lblOnLine"), QString());
    lblOnLine_->setAlignment(Qt::AlignCenter);
    scaleFont(lblOnLine_, 1.5, true);
    layout_.place(lblOnLine_, 120, 120, 1680, 810);
    // "Off Line" is registered with the layout as the label's sample text.
    layout_.setSample(lblOnLine_, QStringLiteral("Off Line"));

    QGroupBox *jog = group(QStringLiteral("fraJogMode"), QStringLiteral("Jog Mode"));
    layout_.place(jog, 2220, 30, 2250, 1260);
    const char *jogCaptions[] = {"Scan", "Continuous", "Preset"};
    for (int i = 0; i < 3; ++i) {
        optJog_[i] = new QRadioButton(QString::fromLatin1(jogCaptions[i]), jog);
        optJog_[i]->setObjectName(indexed("optJog", i));
        layout_.place(optJog_[i], 180, 270 + 300 * i, 1950, 300);
    }

    QGroupBox *speed = group(QStringLiteral("fraSpeed"), QStringLiteral("Speed Select"));
    layout_.place(speed, 4650, 30, 2250, 1260);
    // Speeds 1 to 3 fill the first column and 4 and 5 the second; speed 5 (i = 4) is column 1, row
    // 1, placed at left 210 + 1050 = 1260 and top 270 + 300 = 570.
    for (int i = 0; i < 5; ++i) {
        optSpeed_[i] = new QRadioButton(QString::number(i + 1), speed);
        optSpeed_[i]->setObjectName(indexed("optSpeed", i));
        const int column = i < 3 ? 0 : 1;
        const int row = i < 3 ? i : i - 3;
        layout_.place(optSpeed_[i], 210 + 1050 * column, 270 + 300 * row, 840, 300);
    }
    // Both groups are owned by the window and make each set exclusive, since the jog and speed
    // buttons share no common parent that would do it.
    auto *jogGroup = new QButtonGroup(this);
    auto *speedGroup = new QButtonGroup(this);
    for (auto *b : optJog_)
        jogGroup->addButton(b);
    for (auto *b : optSpeed_)
        speedGroup->addButton(b);
}

void frmMain::buildAxisRows()
{
    struct Heading
    {
        const char *name;
        const char *text;
        int left, width;
    };
    // The left edges and widths match the boxes that buildAxisRow places under them: position at
    // 960, speed at 2790, preset at 5610, Speed5 at 7230 and the rate column at 8040.
    const Heading headings[] = {{"lblHeadPosition", "Position", 960, 1800},
                                {"lblHeadSpeed", "Speed", 2790, 1110},
                                {"lblHeadPreset", "Preset Value", 5610, 1560},
                                {"lblHeadSpeed5", "Speed5", 7230, 780},
                                {"lblHeadRate", "Speed5 Rate", 8040, 1440}};
    for (const Heading &h : headings) {
        QLabel *l = label(client_, QLatin1String(h.name), QLatin1String(h.text));
        l->setAlignment(Qt::AlignCenter);
        layout_.place(l, h.left, 1350, h.width, 240);
    }
    // The X row starts 1620 twips from the top and the Y row 540 twips lower.
    buildAxisRow(0, 1620);
    buildAxisRow(1, 2160);
    cmdJOY_ = button(client_, QStringLiteral("cmdJOY"), rec_.cmdJOY.text, kBlue);
    layout_.place(cmdJOY_, 3960, 2700, 1560, 390);
}

void frmMain::buildAxisRow(int axis, int top)
{
    QLabel *letter = label(client_, axis == 0 ? QStringLiteral("lblX") : QStringLiteral("lblY"),
                           axis == 0 ? QStringLiteral("X") : QStringLiteral("Y"));
    scaleFont(letter, 1.8, true);
    letter->setAlignment(Qt::AlignCenter);
    layout_.place(letter, 120, top, 390, 450);
    (axis == 0 ? lblX_ : lblY_) = letter;

    cmdClear_[axis] = button(client_, indexed("cmdClear", axis), QStringLiteral("C"), kLightYellow);
    layout_.place(cmdClear_[axis], 540, top + 45, 360, 360);

    lblPosition_[axis] = label(client_, indexed("lblPosition", axis), QStringLiteral("0"));
    lblSpeed_[axis] = label(client_, indexed("lblSpeed", axis), QStringLiteral("0"));
    for (QLabel *l : {lblPosition_[axis], lblSpeed_[axis]}) {
        sunken(l);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMargin(2);
        readOut(l);
    }
    scaleFont(lblPosition_[axis], 1.1, true);
    layout_.place(lblPosition_[axis], 960, top, 1800, 450);
    // -2,147,483,648 is the longest text a signed 32-bit value can take with digit grouping.
    layout_.setSample(lblPosition_[axis], QStringLiteral("-2,147,483,648"));
    layout_.place(lblSpeed_[axis], 2790, top, 1110, 450);
    layout_.setSample(lblSpeed_[axis], QStringLiteral("9,999,999"));

    // The run buttons are indexed minus first, then plus: axis 0 uses 0 and 2, axis 1 uses 1 and
    // 3, which are the indexes wireJog hands to HoldWatch and so to runDown and runUp.
    cmdRun_[axis] = button(client_, indexed("cmdRun", axis), QStringLiteral("-"), kLightGreen);
    cmdStop_[axis] = button(client_, indexed("cmdStop", axis), QStringLiteral("■"), kLightRed);
    cmdRun_[axis + 2] =
        button(client_, indexed("cmdRun", axis + 2), QStringLiteral("+"), kLightGreen);
    layout_.place(cmdRun_[axis], 3960, top, 480, 450);
    layout_.place(cmdStop_[axis], 4500, top, 480, 450);
    layout_.place(cmdRun_[axis + 2], 5040, top, 480, 450);
    for (QPushButton *b : {cmdRun_[axis], cmdRun_[axis + 2], cmdStop_[axis]})
        scaleFont(b, 1.3, true);

    txtPulse_[axis] = new QLineEdit(client_);
    txtPulse_[axis]->setObjectName(indexed("txtPulse", axis));
    // The preset entry takes up to 16 characters and the Speed5 entry up to 5.
    txtPulse_[axis]->setMaxLength(16);
    layout_.place(txtPulse_[axis], 5610, top + 45, 1560, 360);
    txtSpeed5_[axis] = new QLineEdit(client_);
    txtSpeed5_[axis]->setObjectName(indexed("txtSpeed5", axis));
    txtSpeed5_[axis]->setMaxLength(5);
    layout_.place(txtSpeed5_[axis], 7230, top + 45, 780, 360);
    for (QLineEdit *e : {txtPulse_[axis], txtSpeed5_[axis]})
        e->setAlignment(Qt::AlignRight);

    upSpeed5_[axis] = new UpDown(client_);
    upSpeed5_[axis]->setObjectName(indexed("upSpeed5", axis));
    layout_.place(upSpeed5_[axis], 8040, top + 15, 270, 420);
    cmbSpeedR_[axis] = new QComboBox(client_);
    cmbSpeedR_[axis]->setObjectName(indexed("cmbSpeedR", axis));
    // The rate list offers steps of 1, 10 and 100; speedRateClicked receives the chosen item
    // index, not the number shown.
    cmbSpeedR_[axis]->addItems({QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("100")});
    layout_.place(cmbSpeedR_[axis], 8370, top + 45, 1110, 360);
}

void frmMain::buildLampColumn()
{
    const char *captions[] = {"X-RUN", "Y-RUN", "X-ERR", "Y-ERR"};
    const char *names[] = {"lblXrun", "lblYrun", "lblXerr", "lblYerr"};
    // The order is X run, Y run, X error, Y error: axis is i % 2 and the first two are run lamps,
    // stacked 360 twips apart from 3300 down to 4380.
    for (int i = 0; i < 4; ++i) {
        const int axis = i % 2;
        const bool run = i < 2;
        auto *lamp = new LampLabel(lampFolder_, client_);
        lamp->setObjectName(indexed(run ? "pctRun" : "pctError", axis));
        (run ? pctRun_ : pctError_)[axis] = lamp;
        layout_.place(lamp, 150, 3300 + 360 * i, 300, 300);
        QLabel *caption = label(client_, QLatin1String(names[i]), QLatin1String(captions[i]));
        layout_.place(caption, 540, 3300 + 360 * i, 900, 300);
        // Only the Y captions are kept as members, because renderLamps re-renders those two; the X
        // captions keep their fixed text.
        if (i == 1)
            lblYrun_ = caption;
        if (i == 3)
            lblYerr_ = caption;
    }
    cmdReset_ = button(client_, QStringLiteral("cmdReset"), rec_.cmdReset.text, kStrongRed);
    scaleFont(cmdReset_, 1.2, true);
    layout_.place(cmdReset_, 120, 5250, 1380, 750);
}

void frmMain::buildHomeGroup()
{
    QGroupBox *g = group(QStringLiteral("fraHome"), QStringLiteral("Home Search"));
    layout_.place(g, 1620, 3180, 2250, 2940);
    for (int axis = 0; axis < 2; ++axis) {
        // The X column starts at 390 twips inside the group and the Y column 900 twips to its
        // right at 1290.
        const int left = 390 + 900 * axis;
        QLabel *caption =
            label(g, indexed("lblHmAxis", axis), axis == 0 ? QStringLiteral("X") : "Y");
        caption->setAlignment(Qt::AlignCenter);
        layout_.place(caption, left, 270, 750, 240);
        chkHome_[axis] = new QCheckBox(g);
        chkHome_[axis]->setObjectName(indexed("chkHome", axis));
        layout_.place(chkHome_[axis], left + 255, 540, 300, 300);
        lblHmStatus_[axis] = label(g, indexed("lblHmStatus", axis), QString());
        lblHmStatus_[axis]->setAlignment(Qt::AlignCenter);
        setColours(lblHmStatus_[axis], kStatusGrey, Qt::red);
        layout_.place(lblHmStatus_[axis], left, 900, 750, 300);
        // "Run" is registered as the status label's sample; the status text itself comes from the
        // record.
        layout_.setSample(lblHmStatus_[axis], QStringLiteral("Run"));
    }
    cmdHome_[0] = button(g, indexed("cmdHome", 0), QStringLiteral("Run"), kLightGreen);
    cmdHome_[1] = button(g, indexed("cmdHome", 1), QStringLiteral("Stop"), kLightRed);
    layout_.place(cmdHome_[0], 180, 1500, 1890, 510);
    layout_.place(cmdHome_[1], 180, 2130, 1890, 510);
}

void frmMain::buildProgramGroup()
{
    QGroupBox *g = group(QStringLiteral("fraProgram"), QStringLiteral("Program"));
    layout_.place(g, 3990, 3180, 3360, 2940);
    layout_.place(label(g, QStringLiteral("lblRegCaption"), QStringLiteral("REG")), 150, 300, 600,
                  240);
    txtReg_ = new QLineEdit(g);
    txtReg_->setObjectName(QStringLiteral("txtReg"));
    // Two characters are enough for the register numbers 0 to 63, the same range the scroll bar
    // below and the Min and Max captions show.
    txtReg_->setMaxLength(2);
    txtReg_->setAlignment(Qt::AlignRight);
    layout_.place(txtReg_, 150, 570, 540, 360);
    QLabel *minCaption = label(g, QStringLiteral("lblMin"), QStringLiteral("Min 0"));
    QLabel *maxCaption = label(g, QStringLiteral("lblMax"), QStringLiteral("Max63"));
    for (QLabel *l : {minCaption, maxCaption})
        scaleFont(l, 0.8, false);
    layout_.place(minCaption, 780, 270, 600, 210);
    layout_.place(maxCaption, 780, 1740, 600, 210);
    VScroll1_ = new QScrollBar(Qt::Vertical, g);
    VScroll1_->setObjectName(QStringLiteral("VScroll1"));
    VScroll1_->setRange(0, 63);
    layout_.place(VScroll1_, 810, 510, 255, 1200);
    for (int axis = 0; axis < 2; ++axis) {
        // The program columns start at 1440 and 2340 twips, to the right of the register scroll
        // bar at 810.
        const int left = 1440 + 900 * axis;
        QLabel *caption =
            label(g, indexed("lblPrgAxis", axis), axis == 0 ? QStringLiteral("X") : "Y");
        caption->setAlignment(Qt::AlignCenter);
        layout_.place(caption, left, 270, 810, 240);
        chkProgram_[axis] = new QCheckBox(g);
        chkProgram_[axis]->setObjectName(indexed("chkProgram", axis));
        layout_.place(chkProgram_[axis], left + 270, 540, 300, 300);
        lblPrgStatus_[axis] = label(g, indexed("lblPrgStatus", axis), QString());
        lblPrgStatus_[axis]->setAlignment(Qt::AlignCenter);
        setColours(lblPrgStatus_[axis], kStatusGrey, Qt::red);
        layout_.place(lblPrgStatus_[axis], left, 900, 810, 300);
        layout_.setSample(lblPrgStatus_[axis], QStringLiteral("Pause"));
        lblReg_[axis] = label(g, indexed("lblReg", axis), QString());
        lblReg_[axis]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        sunken(lblReg_[axis]);
        layout_.place(lblReg_[axis], left, 1260, 810, 300);
        layout_.setSample(lblReg_[axis], QStringLiteral("63"));
    }
    const char *captions[] = {"Run", "Step", "Stop"};
    const QColor colours[] = {kLightGreen, kLightYellow, kLightRed};
    for (int i = 0; i < 3; ++i) {
        cmdProgram_[i] =
            button(g, indexed("cmdProgram", i), QLatin1String(captions[i]), colours[i]);
        layout_.place(cmdProgram_[i], 150 + 1050 * i, 2130, 960, 510);
    }
}

void frmMain::buildRightColumn()
{
    for (int i = 0; i < 3; ++i) {
        // The first three display buttons stack at tops 90, 510 and 930 twips; the fourth is
        // placed on its own near the bottom in a different colour.
        cmdDsp_[i] = button(client_, indexed("cmdDsp", i), rec_.cmdDsp[i].text, kLightCyan);
        layout_.place(cmdDsp_[i], 7440, 90 + 420 * i, 2040, 360);
    }
    cmdPosSet_ = button(client_, QStringLiteral("cmdPosSet"), rec_.cmdPosSet.text, kLightGreen);
    layout_.place(cmdPosSet_, 7440, 3270, 2040, 450);
    cmdDsp_[3] = button(client_, indexed("cmdDsp", 3), rec_.cmdDsp[3].text, kLightBlue);
    layout_.place(cmdDsp_[3], 7440, 5580, 2040, 510);
}

void frmMain::buildErrorLine()
{
    layout_.place(label(client_, QStringLiteral("lblErrorCaption"), QStringLiteral("Error Code")),
                  120, 6210, 1500, 240);
    for (int i = 0; i < 2; ++i) {
        lblError_[i] = label(client_, indexed("lblError", i), QString());
        sunken(lblError_[i]);
        readOut(lblError_[i], Qt::red);
        lblError_[i]->setMargin(3);
    }
    lblError_[0]->setAlignment(Qt::AlignCenter);
    lblError_[1]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout_.place(lblError_[0], 120, 6480, 900, 510);
    layout_.setSample(lblError_[0], QStringLiteral("215"));
    layout_.place(lblError_[1], 1080, 6480, 8400, 510);
    layout_.setSample(lblError_[1], QStringLiteral("regNo.:63 Axis:X  Software Limit - Error."));
}

void frmMain::buildMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("File(&F)"));
    file->setObjectName(QStringLiteral("menuFile"));
    buildFileMenu(file);
    QMenu *option = menuBar()->addMenu(QStringLiteral("Option"));
    option->setObjectName(QStringLiteral("menuOption"));
    buildOptionMenu(option);
    QMenu *view = menuBar()->addMenu(QStringLiteral("View(&V)"));
    view->setObjectName(QStringLiteral("menuView"));
    QAction *plot = view->addAction(QStringLiteral("Plot(&P)..."));
    plot->setObjectName(QStringLiteral("menuPlot"));
    plot->setStatusTip(QStringLiteral("Position and speed of each axis against time"));
    // Each menu handler is queued, so the menu has closed before the handler runs.
    connect(plot, &QAction::triggered, this,
            [this] { later(this, [this] { events_.plotChosen(); }); });
    QAction *comm = view->addAction(QStringLiteral("Communication(&C)..."));
    comm->setObjectName(QStringLiteral("menuCommunication"));
    comm->setStatusTip(QStringLiteral("Every line sent to and received from the controller"));
    // The communication view is opened by whoever listens to this signal, not by MainEvents, and
    // is not queued.
    connect(comm, &QAction::triggered, this, &frmMain::communicationRequested);
    QMenu *help = menuBar()->addMenu(QStringLiteral("Help(&H)"));
    help->setObjectName(QStringLiteral("menuHelp"));
    QAction *version = help->addAction(QStringLiteral("Version(&V)..."));
    version->setObjectName(QStringLiteral("menuVersion"));
    connect(version, &QAction::triggered, this,
            [this] { later(this, [this] { events_.versionChosen(); }); });
}

void frmMain::buildFileMenu(QMenu *file)
{
    QAction *open = file->addAction(QStringLiteral("Open(&O)..."));
    open->setObjectName(QStringLiteral("menuOpen"));
    open->setShortcut(QKeySequence::Open);
    connect(open, &QAction::triggered, this,
            [this] { later(this, [this] { events_.fileOpen(); }); });
    QAction *save = file->addAction(QStringLiteral("Save(&S)..."));
    save->setObjectName(QStringLiteral("menuSave"));
    save->setShortcut(QKeySequence::Save);
    connect(save, &QAction::triggered, this,
            [this] { later(this, [this] { events_.fileSave(); }); });
    file->addSeparator();
    buildTransferMenu(file, QStringLiteral("Upload"), true);
    buildTransferMenu(file, QStringLiteral("Download"), false);
    buildCompareItems(file);
    file->addSeparator();
    buildRecentItems(file);
    file->addSeparator();
    QAction *exit = file->addAction(QStringLiteral("Exit(&X)"));
    exit->setObjectName(QStringLiteral("menuExit"));
    exit->setShortcut(QKeySequence::Quit);
    connect(exit, &QAction::triggered, this,
            [this] { later(this, [this] { events_.fileExit(); }); });
}

void frmMain::buildCompareItems(QMenu *file)
{
    QAction *compare = file->addAction(QStringLiteral("Compare with Controller(&M)..."));
    compare->setObjectName(QStringLiteral("menuCompare"));
    compare->setStatusTip(QStringLiteral("Read the controller and list every value that differs "
                                         "from the tool's data or a data file"));
    connect(compare, &QAction::triggered, this,
            [this] { later(this, [this] { events_.compareChosen(); }); });
    menuVerify_ = file->addAction(rec_.menuVerify.text);
    menuVerify_->setObjectName(QStringLiteral("menuVerify"));
    menuVerify_->setCheckable(true);
    menuVerify_->setStatusTip(
        QStringLiteral("After each download, read the controller back and compare"));
    connect(menuVerify_, &QAction::triggered, this,
            [this] { later(this, [this] { events_.verifyAfterDownloadChosen(); }); });
}

void frmMain::buildRecentItems(QMenu *file)
{
    // The number of recent-file entries comes from the size of menuRecent_; each starts hidden and
    // shows only once rendered from the record.
    for (int i = 0; i < int(menuRecent_.size()); ++i) {
        menuRecent_[i] = file->addAction(QString());
        menuRecent_[i]->setObjectName(kit::indexed("menuRecent", i));
        menuRecent_[i]->setVisible(false);
        connect(menuRecent_[i], &QAction::triggered, this,
                [this, i] { later(this, [this, i] { events_.recentFileChosen(i); }); });
    }
}

QMenu *frmMain::buildTransferMenu(QMenu *parent, const QString &title, bool upload)
{
    QMenu *menu = parent->addMenu(title);
    const QString prefix = upload ? QStringLiteral("menuUp") : QStringLiteral("menuDown");
    menu->setObjectName(prefix + QStringLiteral("load"));
    // Shared by All and every sub-item: the action is queued and sent to upload or download with
    // the part name and item index.
    auto run = [this, upload](const QString &what, int item) {
        later(this, [this, upload, what, item] {
            if (upload)
                events_.upload(what, item);
            else
                events_.download(what, item);
        });
    };
    QAction *all = menu->addAction(QStringLiteral("All"));
    all->setObjectName(prefix + QStringLiteral("All"));
    // All is sent with part "All" and item 0.
    connect(all, &QAction::triggered, this, [run] { run(QStringLiteral("All"), 0); });
    // The references pick the upload or download arrays, so the same loop fills both sets of
    // members.
    auto &prg = upload ? menuUpPrg_ : menuDownPrg_;
    auto &para = upload ? menuUpPara_ : menuDownPara_;
    const char *parts[] = {"Program", "Parameter"};
    for (int p = 0; p < 2; ++p) {
        QMenu *sub = menu->addMenu(QLatin1String(parts[p]));
        auto &items = p == 0 ? prg : para;
        const QString what = p == 0 ? QStringLiteral("Prg") : QStringLiteral("Para");
        const QString name = prefix + (p == 0 ? QStringLiteral("Prg") : QStringLiteral("Para"));
        sub->setObjectName(name + QStringLiteral("Menu"));
        for (int i = 0; i < 3; ++i) {
            // Every item's first caption is taken from rec_.menuUpPrg; renderMenus later renders
            // each array against its own record entry.
            items[i] = sub->addAction(rec_.menuUpPrg[i].text);
            // Object names are the prefix and part with the item index, such as "menuDownPara" for
            // index 2.
            items[i]->setObjectName(indexed(qPrintable(name), i));
            connect(items[i], &QAction::triggered, this, [run, what, i] { run(what, i); });
        }
    }
    return menu;
}

void frmMain::buildOptionMenu(QMenu *option)
{
    option->setToolTipsVisible(true); // which device each COM number is
    // Port actions are indexed by COM number from 1 to 17, which portChosen receives as is; slot 0
    // is never filled here.
    for (int n = 1; n <= 17; ++n) {
        menuPort_[n] = option->addAction(rec_.menuPort[n].text);
        menuPort_[n]->setObjectName(indexed("menuPort", n));
        menuPort_[n]->setCheckable(true);
        connect(menuPort_[n], &QAction::triggered, this,
                [this, n] { later(this, [this, n] { events_.portChosen(n); }); });
    }
    // Slot 0 of menuBps_ holds the separator action, so the rate entries keep indexes 1 to 5, the
    // numbers sent to bpsChosen.
    menuBps_[0] = option->addSeparator();
    menuBps_[0]->setObjectName(indexed("menuBps", 0));
    for (int i = 1; i <= 5; ++i) {
        menuBps_[i] = option->addAction(rec_.menuBps[i].text);
        menuBps_[i]->setObjectName(indexed("menuBps", i));
        menuBps_[i]->setCheckable(true);
        connect(menuBps_[i], &QAction::triggered, this,
                [this, i] { later(this, [this, i] { events_.bpsChosen(i); }); });
    }
    option->addSeparator();
    menuConnect_ = option->addAction(rec_.menuConnect.text);
    menuConnect_->setObjectName(QStringLiteral("menuConnect"));
    connect(menuConnect_, &QAction::triggered, this,
            [this] { later(this, [this] { events_.connectChosen(); }); });
}

void frmMain::wireJog()
{
    // The hold watcher reports press and release of each run button by index; these callbacks call
    // MainEvents directly, without the queued call other buttons use.
    hold_ = new HoldWatch([this](int index, bool byMouse) { events_.runDown(index, byMouse); },
                          [this](int index) { events_.runUp(index); }, this);
    for (int i = 0; i < 4; ++i)
        hold_->watch(cmdRun_[i], i);
    for (int i = 0; i < 3; ++i)
        connect(optJog_[i], &QRadioButton::clicked, this, [this, i] { events_.jogModeClicked(i); });
    for (int i = 0; i < 5; ++i)
        connect(optSpeed_[i], &QRadioButton::clicked, this,
                [this, i] { later(this, [this, i] { events_.speedClicked(i); }); });
    for (int axis = 0; axis < 2; ++axis) {
        connect(cmbSpeedR_[axis], &QComboBox::activated, this,
                [this, axis](int item) { events_.speedRateClicked(axis, item); });
        connect(upSpeed5_[axis], &UpDown::stepped, this, [this, axis](int steps) {
            later(this, [this, axis, steps] { events_.speed5Stepped(axis, steps); });
        });
        connect(cmdClear_[axis], &QPushButton::clicked, this,
                [this, axis] { later(this, [this, axis] { events_.clearClicked(axis); }); });
        connect(chkHome_[axis], &QCheckBox::clicked, this,
                [this, axis](bool on) { events_.homeCheckClicked(axis, on); });
        connect(chkProgram_[axis], &QCheckBox::clicked, this,
                [this, axis](bool on) { events_.programCheckClicked(axis, on); });
    }
    for (int i = 0; i < 2; ++i)
        connect(cmdHome_[i], &QPushButton::clicked, this,
                [this, i] { later(this, [this, i] { events_.homeClicked(i); }); });
    for (int i = 0; i < 3; ++i)
        connect(cmdProgram_[i], &QPushButton::clicked, this,
                [this, i] { later(this, [this, i] { events_.programClicked(i); }); });
    for (int i = 0; i < 4; ++i)
        connect(cmdDsp_[i], &QPushButton::clicked, this,
                [this, i] { later(this, [this, i] { events_.dspClicked(i); }); });
    connect(cmdJOY_, &QPushButton::clicked, this, [this] { events_.joyClicked(); });
    connect(cmdPosSet_, &QPushButton::clicked, this,
            [this] { later(this, [this] { events_.posSetClicked(); }); });
}

void frmMain::wireEntries()
{
    for (int axis = 0; axis < 2; ++axis) {
        // textEdited fires only on typing, not when render sets the text, so drawing the record
        // does not feed back into it.
        connect(txtPulse_[axis], &QLineEdit::textEdited, this,
                [this, axis](const QString &t) { events_.pulseChanged(axis, t); });
        connect(txtSpeed5_[axis], &QLineEdit::textEdited, this,
                [this, axis](const QString &t) { events_.speed5Changed(axis, t); });
    }
    connect(txtReg_, &QLineEdit::textEdited, this,
            [this](const QString &t) { events_.regChanged(t); });
    // Unlike textEdited, valueChanged also fires when the value is set from code, so regScrolled
    // sees changes made while rendering as well as drags.
    connect(VScroll1_, &QScrollBar::valueChanged, this, [this](int v) { events_.regScrolled(v); });
}

void frmMain::installKeyPreview()
{
    // The filter sits on the window and on every child that exists now, so key presses, left
    // presses and focus changes anywhere in the window pass through eventFilter.
    installEventFilter(this);
    const auto children = findChildren<QWidget *>();
    for (QWidget *w : children)
        w->installEventFilter(this);
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        // Any key press on any watched object is reported before the key is looked at.
        events_.formKeyDown();
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            actOnDown(watched);
        // Only entryKey can consume a key; Enter on a stop or reset button is still delivered to
        // the button after actOnDown.
        return entryKey(watched, key);
    }
    case QEvent::MouseButtonPress:
        // Other mouse buttons are passed on untouched.
        if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
            return false;
        // A press on the bare client area is a click on the form; a press on an enabled widget is
        // checked for stop and reset.
        if (watched == client_)
            events_.formClick();
        else if (static_cast<QWidget *>(watched)->isEnabled())
            actOnDown(watched);
        // Presses are never consumed, so the pressed button still goes down as usual.
        return false;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        entryFocus(watched, event);
        return false;
    default:
        return false;
    }
}

// The stop and reset buttons act when they go down, by the left button or Enter.
void frmMain::actOnDown(QObject *watched)
{
    // Acting on the press rather than on the click lets stop and reset act before the button is
    // released; the queued call lets the button draw its pressed state first.
    for (int axis = 0; axis < 2; ++axis)
        if (watched == cmdStop_[axis])
            later(this, [this, axis] { events_.stopDown(axis); });
    if (watched == cmdReset_)
        later(this, [this] { events_.resetDown(); });
}

// Keys of the entry boxes; true consumes the key.
bool frmMain::entryKey(QObject *watched, QKeyEvent *key)
{
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // The keypad modifier counts as plain, so the arrow keys of the numeric keypad move between
    // rows too.
    const bool plain = key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier;
    for (int axis = 0; axis < 2; ++axis) {
        const bool isPulse = watched == txtPulse_[axis];
        const bool isSpeed5 = watched == txtSpeed5_[axis];
        if (!isPulse && !isSpeed5)
            continue;
        QLineEdit *other = isPulse ? txtPulse_[1 - axis] : txtSpeed5_[1 - axis];
        // Up in the Y box moves to the X box and Down in the X box moves to the Y box; the other
        // two directions reach the entry untouched.
        if (key->key() == Qt::Key_Up && plain && axis == 1) {
            other->setFocus(Qt::OtherFocusReason);
            return true;
        }
        if (key->key() == Qt::Key_Down && plain && axis == 0) {
            // Down is consumed even when the Y box is disabled, so focus stays in the X box.
            if (other->isEnabled())
                other->setFocus(Qt::OtherFocusReason);
            return true;
        }
        // Enter in a preset box is handled as if the box had lost focus.
        if (enter && isPulse)
            events_.pulseLostFocus(axis);
        // The key is not consumed, so Tab still moves focus; that focus change reaches entryFocus
        // and speed5LostFocus before the queued speed5EnterOrTab runs.
        if ((enter || key->key() == Qt::Key_Tab) && isSpeed5)
            later(this, [this, axis] { events_.speed5EnterOrTab(axis); });
    }
    return false;
}

void frmMain::entryFocus(QObject *watched, QEvent *event)
{
    auto *entry = qobject_cast<QLineEdit *>(watched);
    if (!entry)
        return;
    const auto reason = static_cast<QFocusEvent *>(event)->reason();
    // Focus lost to another window or a popup, such as an opened list, is not treated as leaving
    // the entry.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    if (event->type() == QEvent::FocusIn) {
        // The register entry alone does not report gaining focus.
        if (entry != txtReg_)
            events_.entryGotFocus();
        // Selecting is delayed until the entry has handled the focus and any click that caused it,
        // which would otherwise place the cursor and drop the selection.
        QTimer::singleShot(0, entry, &QLineEdit::selectAll);
        return;
    }
    for (int axis = 0; axis < 2; ++axis) {
        if (entry == txtPulse_[axis])
            events_.pulseLostFocus(axis);
        if (entry == txtSpeed5_[axis])
            events_.speed5LostFocus(axis);
    }
    if (entry == txtReg_)
        events_.regLostFocus();
}

void frmMain::closeEvent(QCloseEvent *event)
{
    // MainEvents decides whether the window may close; when it declines, the close is ignored and
    // the window stays.
    if (!events_.closeRequested()) {
        event->ignore();
        return;
    }
    event->accept();
    // The signal follows accept, so listeners see a close that will happen.
    emit shutDown();
}

void frmMain::dragEnterEvent(QDragEnterEvent *event)
{
    // An empty name from droppedDataFile means the drop holds nothing that opens as a data file,
    // so the cursor shows it cannot be dropped.
    if (droppedDataFile(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void frmMain::dropEvent(QDropEvent *event)
{
    const QString file = droppedDataFile(event->mimeData());
    if (file.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The file name is copied into the queued call, so it outlives the drop event.
    later(this, [this, file] { events_.fileDropped(file); });
}

void frmMain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // client_ is checked because a font change can arrive before the constructor has built it, and
    // refitting_ stops a font change caused by refit itself from starting a second refit.
    if (event->type() == QEvent::FontChange && client_ && !refitting_) {
        refitting_ = true;
        refit();
        refitting_ = false;
    }
}

void frmMain::scaleFont(QWidget *w, double factor, bool bold)
{
    // Only records the request; the font is set by applyFonts, so each refit can scale from the
    // current desktop font.
    fonts_.push_back({w, factor, bold});
}

void frmMain::applyFonts()
{
    const QFont base = QApplication::font();
    for (const ScaledFont &s : fonts_) {
        // Each font starts from the application font, not the widget's current font, so repeated
        // refits do not compound: with a 9 point base, factor 1.5 always gives 13.5 points.
        QFont f = base;
        f.setPointSizeF(base.pointSizeF() * s.factor);
        f.setBold(s.bold);
        s.widget->setFont(f);
    }
}

void frmMain::refit()
{
    applyFonts();
    // The first pass sets every widget to its base twips geometry, so the factor is taken from
    // that state rather than from an earlier fit.
    layout_.apply(1.0);
    layout_.apply(layout_.fitFactor());
    // The client area is 9600 by 7200 twips converted at the fitted scale.
    client_->setFixedSize(layout_.pixels(9600, 7200));
    // Activating the layout applies the fixed size constraint now, so the window takes the new
    // client size at once.
    layout()->activate();
}

QPoint frmMain::joystickWindowPos() const
{
    const QRect frame = frameGeometry();
    // The button's position is relative to the client area; the point is the frame's top-left plus
    // that offset plus 500 twips down, so with the frame at (100, 50), the button at (264, 180)
    // and 500 twips giving 33 pixels it is (364, 263).
    return {frame.left() + cmdJOY_->x(),
            frame.top() + cmdJOY_->y() + layout_.pixels(0, 500).height()};
}

void frmMain::render()
{
    // The title is compared first so that it is only set when it has changed.
    if (windowTitle() != rec_.title)
        setWindowTitle(rec_.title);
    renderLabel(lblOnLine_, rec_.lblOnLine);
    const bool online = rec_.lblOnLine.text == QLatin1String("On Line");
    // The on-line box is red while its text is exactly "On Line" and blue for any other text,
    // always with white text.
    setColours(lblOnLine_, online ? QColor(255, 0, 0) : QColor(0, 0, 255), Qt::white);
    for (int i = 0; i < 3; ++i)
        renderButton(optJog_[i], rec_.optJog[i], true);
    for (int i = 0; i < 5; ++i)
        renderButton(optSpeed_[i], rec_.optSpeed[i], true);
    renderAxisRows();
    renderLamps();
    renderGroups();
    renderMenus();
    for (int i = 0; i < 2; ++i)
        renderLabel(lblError_[i], rec_.lblError[i]);
    renderRequests();
    // selectTextIn names a line edit by object name; it is a one-time request, cleared after use
    // whether or not such an entry was found.
    if (!rec_.selectTextIn.isEmpty()) {
        if (auto *e = client_->findChild<QLineEdit *>(rec_.selectTextIn))
            e->selectAll();
        rec_.selectTextIn.clear();
    }
}

void frmMain::renderRequests()
{
    if (rec_.requestAbout) {
        // Each flag is cleared before the call is queued, so a render that follows before the
        // queue runs does not queue it twice; queuing lets the current render finish before the
        // dialog opens or the window closes.
        rec_.requestAbout = false;
        QMetaObject::invokeMethod(this, &frmMain::aboutRequested, Qt::QueuedConnection);
    }
    if (rec_.requestClose) {
        rec_.requestClose = false;
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
}

// A position or speed box greys while its value is not live.
Control frmMain::reading(const Control &box) const
{
    Control shown = box;
    // The copy keeps everything else from the record; only enabled is forced off while readings
    // are not live.
    shown.enabled = box.enabled && rec_.readingsLive;
    return shown;
}

void frmMain::renderAxisRows()
{
    renderLabel(lblX_, rec_.lblX);
    renderLabel(lblY_, rec_.lblY);
    for (int axis = 0; axis < 2; ++axis) {
        renderButton(cmdClear_[axis], rec_.cmdClear[axis]);
        renderLabel(lblPosition_[axis], reading(rec_.lblPosition[axis]));
        renderLabel(lblSpeed_[axis], reading(rec_.lblSpeed[axis]));
        renderButton(cmdStop_[axis], rec_.cmdStop[axis]);
        renderEntry(txtPulse_[axis], rec_.txtPulse[axis]);
        renderEntry(txtSpeed5_[axis], rec_.txtSpeed5[axis]);
        renderState(upSpeed5_[axis], rec_.upSpeed5[axis]);
        renderList(cmbSpeedR_[axis], rec_.cmbSpeedR[axis]);
    }
    for (int i = 0; i < 4; ++i)
        renderButton(cmdRun_[i], rec_.cmdRun[i]);
    renderButton(cmdJOY_, rec_.cmdJOY);
}

void frmMain::renderLamps()
{
    for (int axis = 0; axis < 2; ++axis) {
        // The lamps take their on, enabled and visible states straight from the record.
        pctRun_[axis]->setOn(rec_.pctRun[axis].on);
        pctError_[axis]->setOn(rec_.pctError[axis].on);
        pctRun_[axis]->setEnabled(rec_.pctRun[axis].enabled);
        pctError_[axis]->setEnabled(rec_.pctError[axis].enabled);
        pctRun_[axis]->setVisible(rec_.pctRun[axis].visible);
        pctError_[axis]->setVisible(rec_.pctError[axis].visible);
    }
    renderLabel(lblYrun_, rec_.lblYrun);
    renderLabel(lblYerr_, rec_.lblYerr);
}

void frmMain::renderGroups()
{
    renderButton(cmdReset_, rec_.cmdReset);
    for (int axis = 0; axis < 2; ++axis) {
        renderButton(chkHome_[axis], rec_.chkHome[axis], true);
        renderLabel(lblHmStatus_[axis], rec_.lblHmStatus[axis]);
        renderButton(cmdHome_[axis], rec_.cmdHome[axis]);
        renderButton(chkProgram_[axis], rec_.chkProgram[axis], true);
        renderLabel(lblPrgStatus_[axis], rec_.lblPrgStatus[axis]);
        renderLabel(lblReg_[axis], rec_.lblReg[axis]);
    }
    renderEntry(txtReg_, rec_.txtReg);
    renderScroll(VScroll1_, rec_.VScroll1);
    for (int i = 0; i < 3; ++i)
        renderButton(cmdProgram_[i], rec_.cmdProgram[i]);
    for (int i = 0; i < 4; ++i)
        renderButton(cmdDsp_[i], rec_.cmdDsp[i]);
    renderButton(cmdPosSet_, rec_.cmdPosSet);
}

void frmMain::renderMenus()
{
    // Port and rate actions are rendered from index 1, matching how they were built, so the
    // separator in menuBps_[0] is never rendered.
    for (int n = 1; n <= 17; ++n)
        renderAction(menuPort_[n], rec_.menuPort[n], true);
    for (int i = 1; i <= 5; ++i)
        renderAction(menuBps_[i], rec_.menuBps[i], true);
    for (int i = 0; i < 3; ++i) {
        renderAction(menuUpPrg_[i], rec_.menuUpPrg[i]);
        renderAction(menuUpPara_[i], rec_.menuUpPara[i]);
        renderAction(menuDownPrg_[i], rec_.menuDownPrg[i]);
        renderAction(menuDownPara_[i], rec_.menuDownPara[i]);
    }
    // The extra true is passed for the port, rate and verify actions, the ones made checkable when
    // the menus were built.
    renderAction(menuVerify_, rec_.menuVerify, true);
    renderAction(menuConnect_, rec_.menuConnect);
    for (std::size_t i = 0; i < menuRecent_.size(); ++i)
        renderAction(menuRecent_[i], rec_.menuRecent[i]);
}

} // namespace klx
