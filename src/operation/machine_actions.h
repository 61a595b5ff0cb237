#pragma once

#include "core/axis.h"

#include <QString>

#include <optional>

namespace klx {

class Machine;

// Why the controller was not asked.
enum class ActionErrorKind
{
    OffLine,         // no controller on line
    TransferRunning, // a transfer holds the link
};

struct ActionError
{
    ActionErrorKind kind;
    QString text; // for a log or a terminal; the windows show their own texts
};

// An action's outcome: done, or the reason it was not sent.
struct ActionResult
{
    std::optional<ActionError> error;
    bool ok() const { return !error; }
};

// What an operator or a program asks of the controller, with typed arguments and a typed
// outcome: no window record goes in or comes out. Each action sends what the main window's
// control of the same name sends, with polling stopped around it.
class MachineActions
{
public:
    explicit MachineActions(Machine &m) : m_(m) {}

    // "STO" for one axis.
    ActionResult stopAxis(Axis axis);
    // "CLL": the axis's absolute position becomes 0.
    ActionResult clearPosition(Axis axis);

private:
    std::optional<ActionError> refusal() const;
    ActionResult sendBracketed(const QString &command);

    Machine &m_;
};

} // namespace klx
