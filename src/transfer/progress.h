#pragma once

namespace klx {

// How a transfer shows its progress and learns that the operator cancelled it. The windows
// draw a bar with a Cancel button; klxctl draws a line on the terminal and cancels on Ctrl-C.
class TransferProgress
{
public:
    virtual ~TransferProgress() = default;
    // A new part begins: its caption (a message number) and its number of registers.
    virtual void begin(int messageId, int maximum) = 0;
    virtual void step() = 0;
    virtual void end() = 0;
    virtual bool cancelled() const = 0;
};

} // namespace klx
