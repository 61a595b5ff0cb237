#pragma once

#include "core/prompter.h"
#include "core/run_error.h"

#include <QString>

#include <optional>

namespace klx {

class Session;

// Writes the main window's error line (lblError(0) code, lblError(1) text) unless an axis
// error is on display. Two empty texts also release ErrorLabelHeld.
void SetErrorLine(Session &s, const QString &code, const QString &text);

// Writes code and text whatever stands on the line and holds it (ErrorLabelHeld), as the
// link events and the operations' complaints do.
void HoldErrorLine(Session &s, const QString &code, const QString &text);

// Shows "Error No:" + number + "  " + description when an error is pending, then asks
// string n with Yes and No (No the default). Returns Yes or No.
Answer ErrorQuestion(Session &s, int n, const std::optional<RunError> &pending = std::nullopt);

} // namespace klx
