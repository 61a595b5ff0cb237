#pragma once

#include "transfer/progress.h"

namespace klx {

class Session;

// The progress window's side of a transfer: the bar and caption in its record, and the
// Cancel that sets TransferCancel.
class ProgBarProgress : public TransferProgress
{
public:
    explicit ProgBarProgress(Session &s) : s_(s) {}
    void begin(int messageId, int maximum) override;
    void step() override;
    void end() override;
    bool cancelled() const override;

private:
    Session &s_;
};

// Shows the progress window with text `messageId`, the bar at 0 of `maximum`.
void ProgBarShow(Session &s, int messageId, int maximum);
// Advances the bar by one register.
void ProgBarStep(Session &s);
void ProgBarClose(Session &s);
// cmdCancel: the running transfer stops at its next register or inside its wait.
void ProgBarCancel(Session &s);

} // namespace klx
