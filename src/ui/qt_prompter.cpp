#include "ui/qt_prompter.h"

#include "core/strings.h"
#include "ui/frmMessage.h"
#include "ui/frmPrgError.h"
#include "ui/frmSelStyle.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace klx {

namespace {

// Before the main window shows, boxes go to the middle of the screen rather than to it.
QWidget *visibleOrNull(QWidget *w)
{
    return w && w->isVisible() ? w : nullptr;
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

} // namespace

Answer QtPrompter::message(const MessageBox &box)
{
    QMessageBox mb(boxIcon(box.icon), kAppTitle, box.text, QMessageBox::NoButton,
                   visibleOrNull(owner_));
    const QList<QMessageBox::StandardButton> buttons = standardButtons(box.buttons);
    for (QMessageBox::StandardButton b : buttons)
        mb.addButton(b);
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
    return answerOf(mb.standardButton(mb.clickedButton()));
}

QString QtPrompter::chooseFile(const FileDialogRequest &request)
{
    QFileDialog dialog(visibleOrNull(owner_), QString(), request.startFolder);
    dialog.setNameFilters(request.nameFilters);
    dialog.setDefaultSuffix(request.defaultSuffix);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

int QtPrompter::selectModel()
{
    frmSelStyle dialog(visibleOrNull(owner_));
    dialog.exec();
    return dialog.choice();
}

int QtPrompter::chooseSaveTarget(const QString &message)
{
    frmMessage dialog(message, visibleOrNull(owner_));
    dialog.exec();
    return dialog.choice();
}

PrgErrorChoice QtPrompter::showProgramError(const QString &messageText, bool offerCancel)
{
    frmPrgError dialog(messageText, offerCancel, visibleOrNull(owner_));
    dialog.exec();
    return dialog.choice();
}

} // namespace klx
