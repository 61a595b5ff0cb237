/*
 * Writes the main window's two-part error line and asks questions after errors through the
 * prompter.
 */
#include "operation/error_line.h"

#include "core/strings.h"
#include "operation/session.h"

namespace klx {

void SetErrorLine(Session &s, const QString &code, const QString &text)
{
    // Clearing releases the hold even when an axis error on display then stops the line itself
    // from being cleared.
    if (code.isEmpty() && text.isEmpty())
        s.state.ErrorLabelHeld = false;
    if (s.state.ErrorShown[0] || s.state.ErrorShown[1])
        return;
    s.main.lblError[0].text = code;
    s.main.lblError[1].text = text;
    s.views.touch();
}

void HoldErrorLine(Session &s, const QString &code, const QString &text)
{
    s.state.ErrorLabelHeld = true;
    s.main.lblError[0].text = code;
    s.main.lblError[1].text = text;
    s.views.touch();
}

Answer ErrorQuestion(Session &s, int n, const std::optional<RunError> &pending)
{
    return AskAfterError(s.prompter, n, pending);
}

} // namespace klx
