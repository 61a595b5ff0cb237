/*
 * Drives the progress window's record: ProgBarShow sets the caption and puts the bar at 0,
 * ProgBarStep advances it, and ProgBarClose hides it, each touching the views so screens redraw.
 * ProgBarProgress forwards a transfer's begin, step and end calls to these, and reads cancellation
 * from the TransferCancel flag that ProgBarCancel sets.
 */
#include "operation/prog_bar.h"

#include "core/strings.h"
#include "operation/session.h"

namespace klx {

void ProgBarShow(Session &s, int messageId, int maximum)
{
    ProgBarRecord &r = s.progBar;
    r.lblMsg.text = Str(messageId);
    r.maximum = maximum;
    r.value = 0;
    r.frmProgBar.visible = true;
    s.views.touch();
}

void ProgBarStep(Session &s)
{
    ProgBarRecord &r = s.progBar;
    // The bar stops at maximum, so extra steps leave it full rather than past its end.
    if (r.value < r.maximum)
        ++r.value;
    s.views.touch();
}

void ProgBarClose(Session &s)
{
    s.progBar.frmProgBar.visible = false;
    s.views.touch();
}

void ProgBarProgress::begin(int messageId, int maximum)
{
    ProgBarShow(s_, messageId, maximum);
}

void ProgBarProgress::step()
{
    ProgBarStep(s_);
}

void ProgBarProgress::end()
{
    ProgBarClose(s_);
}

bool ProgBarProgress::cancelled() const
{
    return s_.state.TransferCancel;
}

void ProgBarCancel(Session &s)
{
    // The flag is set before the window closes; the running transfer learns of it through
    // cancelled().
    s.state.TransferCancel = true;
    ProgBarClose(s);
}

} // namespace klx
