#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace klx {

// Message boxes, file dialogs and modal windows, asked by the logic and answered by the
// windows (or by a test). Every box carries the application title.
enum class Buttons
{
    Ok,
    OkCancel,
    YesNo,
    YesNoCancel
};
enum class Icon
{
    None,
    Question,
    Warning,
    Exclamation,
    Information,
    Critical
};
enum class Answer
{
    Ok,
    Cancel,
    Yes,
    No
};

// The program error window's buttons; Closed is its frame's close button.
enum class PrgErrorChoice
{
    Continue,
    DownloadCancel,
    Closed
};

struct MessageBox
{
    QString text;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    int defaultButton = 0; // position of the default button among `buttons`, from 0
    bool systemModal = false;
    bool foreground = false; // bring the box to the foreground
    QString detail{};        // what to know or do next, shown below the text
    // Captions that replace the standard ones, in the order of `buttons` ("&Tool's Data",
    // ...), for a choice between actions that Yes and No would not name.
    QStringList captions{};
};

// One entry of the port list: the Option menu's name of a port and the device behind it.
struct PortChoice
{
    int number = 0;      // 1..16
    QString name;        // "COM3"
    QString description; // "/dev/serial/by-id/usb-FTDI_... (/dev/ttyUSB0)"
};

struct FileDialogRequest
{
    bool save = false;
    QString startFolder;
    QString defaultSuffix;   // proposed for names typed without one, e.g. "qtd"
    QStringList nameFilters; // e.g. "Data File(*.qtd)", "All File(*)"
    bool confirmOverwrite = false;
};

class Prompter
{
public:
    virtual ~Prompter() = default;

    virtual Answer message(const MessageBox &box) = 0;
    // Full path of the chosen file, or empty when the operator cancelled.
    virtual QString chooseFile(const FileDialogRequest &request) = 0;

    // Model selection window: 0 for the two-axis model, 1 for the one-axis model, -1 when it
    // was closed without a choice.
    virtual int selectModel() = 0;
    // Three-way choice at shut-down: 0 Download, 1 File, 2 Cancel, -1 closed without a button.
    virtual int chooseSaveTarget(const QString &message) = 0;
    // Program error window (modal), showing the program error log; "Download Cancel" is
    // offered only when `offerCancel` is set.
    virtual PrgErrorChoice showProgramError(const QString &messageText, bool offerCancel) = 0;
    // The port list of Option > Connect, `current` chosen at first: the number of the port
    // to connect on, 0 when cancelled.
    virtual int choosePort(const QList<PortChoice> &ports, int current) = 0;
};

// Shorthands for the common boxes.
inline Answer showMessage(Prompter &p, const QString &text, Icon icon = Icon::None)
{
    return p.message({text, Buttons::Ok, icon});
}

} // namespace klx
