#pragma once

#include "core/prompter.h"
#include "core/run_error.h"

#include <QString>

namespace klx {

class Link;
class PollCycle;
class ProgramTable;
class TransferProgress;
struct MachineState;
struct ParamSet;

// The run context's side of a transfer: the windows around it and its questions. The
// transfers know no window; the operation layer answers these.
class TransferHost
{
public:
    virtual ~TransferHost() = default;
    // The window that has the focus before a transfer, and giving it back afterwards.
    virtual QString activeWindow() = 0;
    virtual void restoreFocus(const QString &window) = 0;
    // The working windows stop taking input (false) or take it again (true).
    virtual void enableWindows(bool enabled) = 0;
    // After an upload: the editors show the new values.
    virtual void refreshEditors() = 0;
    // Message n after `error`, asked with Yes and No (No the default).
    virtual Answer askAfterError(int n, const RunError &error) = 0;
    // Something a window shows changed.
    virtual void touch() = 0;
};

// What a transfer works on and where it reports.
struct TransferContext
{
    Link &link;
    PollCycle &poll;
    MachineState &state;
    ParamSet &params;
    ProgramTable &program;
    Prompter &prompter;
    QString &messageText; // the program error log
    TransferProgress *&progress;
    TransferHost *&host; // never null

    bool isTwoAxis() const;
    bool isOneAxis() const;
};

} // namespace klx
