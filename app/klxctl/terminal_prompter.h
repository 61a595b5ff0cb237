#pragma once

#include "core/prompter.h"

#include <optional>

namespace klxctl {

class Terminal;

// A failure the logic reported before asking whether to stop ("Error No:13  Type
// mismatch: ..."), held for the command, which says in its own words what failed.
struct HeldError
{
    int number = 0;
    QString description;
};

// Answers the logic's boxes and windows without a keyboard. Messages go to standard error.
// Every question is answered so that nothing more happens: the error questions "Do you stop
// ...?" with Yes, any other question with No or Cancel. The error such a question follows is
// held for the command instead of printed in the window's words. The program error window
// before a download continues only with --force; its log is printed either way.
class TerminalPrompter : public klx::Prompter
{
public:
    // The error number of a register value that is not a register word ("Type mismatch").
    static constexpr int kMalformedReply = 13;

    TerminalPrompter(Terminal &terminal, bool forcePrograms);

    klx::Answer message(const klx::MessageBox &box) override;
    QString chooseFile(const klx::FileDialogRequest &request) override;
    int selectModel() override;
    int chooseSaveTarget(const QString &message) override;
    klx::PrgErrorChoice showProgramError(const QString &messageText, bool offerCancel) override;
    // klxctl names its device on the command line: no port list.
    int choosePort(const QList<klx::PortChoice> &, int) override { return 0; }

    // The program error window was answered with "Download Cancel".
    bool programRefused() const { return programRefused_; }
    // The error behind the last "Do you stop ...?" question, once.
    std::optional<HeldError> takeHeldError();
    // While silent, messages are answered as usual but not printed.
    void setSilent(bool silent) { silent_ = silent; }

private:
    Terminal &terminal_;
    bool forcePrograms_;
    bool programRefused_ = false;
    std::optional<HeldError> held_;
    bool silent_ = false;
};

} // namespace klxctl
