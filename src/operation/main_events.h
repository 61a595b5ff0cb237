#pragma once

#include <QString>

namespace klx {

// What the main window reports to its logic. The window only forwards: it has already
// written nothing into the record; each handler reads the value it is given, updates the
// record and the machine state, and talks to the controller.
class MainEvents
{
public:
    virtual ~MainEvents() = default;

    // Click on the window's own surface, and every key press before the focused control.
    virtual void formClick() = 0;
    virtual void formKeyDown() = 0;

    // Jog buttons cmdRun(index): left button or Enter down, and the end of that press.
    virtual void runDown(int index, bool byMouse) = 0;
    virtual void runUp(int index) = 0;
    virtual void stopDown(int axis) = 0;

    virtual void jogModeClicked(int option) = 0;
    virtual void speedClicked(int option) = 0;
    virtual void speedRateClicked(int axis, int item) = 0;
    virtual void speed5Stepped(int axis, int steps) = 0;
    virtual void speed5Changed(int axis, const QString &text) = 0;
    virtual void speed5LostFocus(int axis) = 0;
    virtual void speed5EnterOrTab(int axis) = 0;
    virtual void pulseChanged(int axis, const QString &text) = 0;
    virtual void pulseLostFocus(int axis) = 0; // also Enter in the box
    virtual void entryGotFocus() = 0;          // txtSpeed5, txtPulse

    virtual void homeClicked(int button) = 0;
    virtual void programClicked(int button) = 0;
    virtual void homeCheckClicked(int axis, bool checked) = 0;
    virtual void programCheckClicked(int axis, bool checked) = 0;
    virtual void resetDown() = 0;
    virtual void clearClicked(int axis) = 0;
    virtual void regChanged(const QString &text) = 0;
    virtual void regLostFocus() = 0;
    virtual void regScrolled(int value) = 0;

    virtual void dspClicked(int button) = 0;
    virtual void joyClicked() = 0;
    virtual void posSetClicked() = 0;

    // Menus. `what` is "All", "Prg" or "Para"; `item` 0 "All", 1 "X-axis", 2 "Y-axis".
    virtual void fileOpen() = 0;
    // File > Open with the file already chosen: a data file dropped on the window.
    virtual void fileDropped(const QString &fileName) = 0;
    virtual void fileSave() = 0;
    virtual void upload(const QString &what, int item) = 0;
    virtual void download(const QString &what, int item) = 0;
    virtual void fileExit() = 0;
    // File > Compare with Controller..., Verify after download, and a recent data file
    // (0 the most recent).
    virtual void compareChosen() = 0;
    virtual void verifyAfterDownloadChosen() = 0;
    virtual void recentFileChosen(int index) = 0;
    virtual void portChosen(int n) = 0;
    virtual void bpsChosen(int i) = 0;
    // Option > Connect... / Retry Connection... / Disconnect.
    virtual void connectChosen() = 0;
    virtual void versionChosen() = 0;
    // View > Plot...
    virtual void plotChosen() = 0;

    // Close request of the window; false keeps it open.
    virtual bool closeRequested() = 0;
};

} // namespace klx
