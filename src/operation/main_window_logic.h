/*
 * Declares the main window's handler object. It overrides each MainEvents callback, and its
 * private helpers hold the close, connect and axis-choice steps that several handlers share. It
 * keeps the session by reference and has no other state.
 */
#pragma once

#include "operation/main_events.h"

namespace klx {

class Session;

// The main window's handlers: each operator action of the window, carried out on the
// session's records, machine state and link.
class MainWindowLogic : public MainEvents
{
public:
    // Only a reference is stored, so the session must outlive this object.
    explicit MainWindowLogic(Session &s) : s_(s) {}

    void formClick() override;
    void formKeyDown() override;
    void runDown(int index, bool byMouse) override;
    void runUp(int index) override;
    void stopDown(int axis) override;
    void jogModeClicked(int option) override;
    void speedClicked(int option) override;
    void speedRateClicked(int axis, int item) override;
    void speed5Stepped(int axis, int steps) override;
    void speed5Changed(int axis, const QString &text) override;
    void speed5LostFocus(int axis) override;
    void speed5EnterOrTab(int axis) override;
    void pulseChanged(int axis, const QString &text) override;
    void pulseLostFocus(int axis) override;
    void entryGotFocus() override;
    void homeClicked(int button) override;
    void programClicked(int button) override;
    void homeCheckClicked(int axis, bool checked) override;
    void programCheckClicked(int axis, bool checked) override;
    void resetDown() override;
    void clearClicked(int axis) override;
    void regChanged(const QString &text) override;
    void regLostFocus() override;
    void regScrolled(int value) override;
    void dspClicked(int button) override;
    void joyClicked() override;
    void posSetClicked() override;
    void fileOpen() override;
    void fileDropped(const QString &fileName) override;
    void fileSave() override;
    void upload(const QString &what, int item) override;
    void download(const QString &what, int item) override;
    void fileExit() override;
    void compareChosen() override;
    void verifyAfterDownloadChosen() override;
    void recentFileChosen(int index) override;
    void portChosen(int n) override;
    void bpsChosen(int i) override;
    void connectChosen() override;
    void versionChosen() override;
    void plotChosen() override;
    bool closeRequested() override;

private:
    Session &s_;
    // Raises the close request; used by the Exit button and by the File menu's exit.
    void closeWindow();
    // True when already on line or when a connection attempt succeeds.
    bool connectForTransfer();
    // Maps a File-menu axis item (0 All, 1 X, 2 Y) to the axis string of a transfer.
    QString transferAxis(int item) const;
    // Asks for confirmation before closing when nothing is unsaved.
    void exitButton();
};

} // namespace klx
