#pragma once

#include "core/prompter.h"

namespace klxctl {

class Terminal;

// Answers the logic's boxes and windows without a keyboard. Messages go to standard error.
// Every question is answered so that nothing more happens: the error questions "Do you stop
// ...?" with Yes, any other question with No or Cancel. The program error window before a
// download continues only with --force; its log is printed either way.
class TerminalPrompter : public klx::Prompter
{
public:
    TerminalPrompter(Terminal &terminal, bool forcePrograms);

    klx::Answer message(const klx::MessageBox &box) override;
    QString chooseFile(const klx::FileDialogRequest &request) override;
    int selectModel() override;
    int chooseSaveTarget(const QString &message) override;
    klx::PrgErrorChoice showProgramError(const QString &messageText, bool offerCancel) override;

    // The program error window was answered with "Download Cancel".
    bool programRefused() const { return programRefused_; }

private:
    Terminal &terminal_;
    bool forcePrograms_;
    bool programRefused_ = false;
};

} // namespace klxctl
