#pragma once

#include "core/prompter.h"

#include <QPointer>
#include <QWidget>

namespace klx {

// The prompter of the desktop: message boxes titled "KLX-1RT/2RT", the file dialog and the
// application's small modal windows.
class QtPrompter : public Prompter
{
public:
    // The window the boxes belong to when no working window raised them (the main window
    // once it exists).
    void setOwner(QWidget *owner) { owner_ = owner; }

    Answer message(const MessageBox &box) override;
    QString chooseFile(const FileDialogRequest &request) override;
    int selectModel() override;
    int chooseSaveTarget(const QString &message) override;
    PrgErrorChoice showProgramError(const QString &messageText, bool offerCancel) override;
    int choosePort(const QList<PortChoice> &ports, int current) override;

private:
    // The window the operator works in, unless it takes no input; else the owner.
    QWidget *raisingWindow() const;

    QPointer<QWidget> owner_;
};

} // namespace klx
