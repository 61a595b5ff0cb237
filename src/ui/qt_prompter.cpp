#include "ui/qt_prompter.h"

#include "core/strings.h"
#include "ui/frmMessage.h"
#include "ui/frmPortSelect.h"
#include "ui/frmPrgError.h"
#include "ui/frmSelStyle.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace klx {

namespace {

// Before the main window shows, boxes go to the middle of the screen rather than to it.
QWidget *visibleOrNull(QWidget *w)
{
    return w && w->isVisible() ? w : nullptr;
}

// A dialog's question belongs to the window the dialog serves (the progress window's to the
// main window).
QWidget *servedWindow(QWidget *w)
{
    while (qobject_cast<QDialog *>(w) && w->parentWidget())
        w = w->parentWidget()->window();
    return w;
}

// After the box the operator goes on where the box came from.
void returnTo(QWidget *window)
{
    if (window && window->isVisible())
        window->activateWindow();
}

QList<QMessageBox::StandardButton> standardButtons(Buttons b)
{
    switch (b) {
    case Buttons::Ok:
        return {QMessageBox::Ok};
    case Buttons::OkCancel:
        return {QMessageBox::Ok, QMessageBox::Cancel};
    case Buttons::YesNo:
        return {QMessageBox::Yes, QMessageBox::No};
    case Buttons::YesNoCancel:
        return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    }
    return {QMessageBox::Ok};
}

QMessageBox::Icon boxIcon(Icon i)
{
    switch (i) {
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Warning:
    case Icon::Exclamation:
        return QMessageBox::Warning;
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Critical:
        return QMessageBox::Critical;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

Answer answerOf(QMessageBox::StandardButton b)
{
    switch (b) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    default:
        return Answer::Ok;
    }
}

// The data file dialog. A name typed into a folder that does not exist is refused in the
// dialog, as the desktop's own dialogs do, so a save never chooses a folder it cannot use.
class DataFileDialog : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        const QStringList files = selectedFiles();
        const QDir folder = files.isEmpty() ? QDir() : QFileInfo(files.constFirst()).dir();
        if (acceptMode() == AcceptSave && !files.isEmpty() && !folder.exists()) {
            QMessageBox box(QMessageBox::Warning, kAppTitle,
                            QStringLiteral("%1\nFolder not found.\nPlease verify the correct "
                                           "folder name was given.")
                                .arg(QDir::toNativeSeparators(folder.absolutePath())),
                            QMessageBox::Ok, this);
            box.exec();
            return;
        }
        QFileDialog::accept();
    }
};

} // namespace

QWidget *QtPrompter::raisingWindow() const
{
    QWidget *active = servedWindow(QApplication::activeWindow());
    // A window that takes no input cannot have raised it (a transfer runs from another one).
    if (active && active->isVisible() && active->isEnabled())
        return active;
    return visibleOrNull(owner_);
}

Answer QtPrompter::message(const MessageBox &box)
{
    QWidget *raisedIn = raisingWindow();
    QMessageBox mb(boxIcon(box.icon), kAppTitle, box.text, QMessageBox::NoButton, raisedIn);
    mb.setInformativeText(box.detail);
    const QList<QMessageBox::StandardButton> buttons = standardButtons(box.buttons);
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        QPushButton *b = mb.addButton(buttons[i]);
        if (!box.captions.value(i).isEmpty())
            b->setText(box.captions[i]);
    }
    const int d = std::clamp(box.defaultButton, 0, static_cast<int>(buttons.size()) - 1);
    mb.setDefaultButton(buttons[d]);
    // A box without Cancel or No still ends with its last button on Escape or the close box.
    mb.setEscapeButton(mb.button(buttons.last()));
    if (box.systemModal)
        mb.setWindowModality(Qt::ApplicationModal);
    if (box.foreground) {
        mb.setWindowFlag(Qt::WindowStaysOnTopHint);
        mb.raise();
        mb.activateWindow();
    }
    mb.exec();
    returnTo(raisedIn);
    return answerOf(mb.standardButton(mb.clickedButton()));
}

QString QtPrompter::chooseFile(const FileDialogRequest &request)
{
    QWidget *raisedIn = raisingWindow();
    DataFileDialog dialog(raisedIn, QString(), request.startFolder);
    dialog.setNameFilters(request.nameFilters);
    dialog.setDefaultSuffix(request.defaultSuffix);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    returnTo(raisedIn);
    return chosen ? dialog.selectedFiles().constFirst() : QString();
}

int QtPrompter::selectModel()
{
    frmSelStyle dialog(visibleOrNull(owner_));
    dialog.exec();
    return dialog.choice();
}

int QtPrompter::chooseSaveTarget(const QString &message)
{
    frmMessage dialog(message, raisingWindow());
    dialog.exec();
    return dialog.choice();
}

PrgErrorChoice QtPrompter::showProgramError(const QString &messageText, bool offerCancel)
{
    frmPrgError dialog(messageText, offerCancel, raisingWindow());
    dialog.exec();
    return dialog.choice();
}

int QtPrompter::choosePort(const QList<PortChoice> &ports, int current)
{
    QWidget *raisedIn = raisingWindow();
    frmPortSelect dialog(ports, current, raisedIn);
    dialog.exec();
    returnTo(raisedIn);
    return dialog.choice();
}

} // namespace klx
