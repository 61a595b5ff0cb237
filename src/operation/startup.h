#pragma once

namespace klx {

class Session;

// What start-up needs from the desktop: the other-instance test and the windows it shows
// before the main window exists.
class StartupShell
{
public:
    virtual ~StartupShell() = default;
    virtual bool anotherInstanceRunning() = 0;
    virtual void showSplash() = 0;
    virtual void closeSplash() = 0;
    // Centred, or at the bottom right of the screen (40 pixels above its lower edge) when
    // another instance runs.
    virtual void showMainWindow(bool bottomRight) = 0;
};

// From launch to the main window, on line with polling or off line with the model chosen by
// the operator. False when the application is to end at once (the operator declined a
// second instance, or stopped after a failure).
bool StartUp(Session &s, StartupShell &shell);

// The model selection window's answer: 0 two-axis, 1 one-axis, -1 closed without a choice
// (no model is applied).
void SelectModel(Session &s, int choice);

} // namespace klx
