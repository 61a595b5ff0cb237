#include "operation/shutdown.h"

#include "core/app_info.h"
#include "core/strings.h"
#include "operation/compare_controller.h"
#include "operation/connection.h"
#include "operation/file_menu.h"
#include "operation/main_choices.h"
#include "operation/session.h"
#include "transfer/transfer_common.h"

namespace klx {

namespace {

// With Verify after Download on, differences found keep the application open, so the
// compare window that lists them is seen.
bool downloadChanges(Session &s)
{
    if (!s.state.PortOnline && !Connect(s))
        return false;
    return DownloadAndVerify(s, QStringLiteral("All"), bothAxes(s.transfer));
}

// Yes to the save question: download, write a file, or cancel the close.
bool saveChanges(Session &s)
{
    const int choice = s.prompter.chooseSaveTarget(Str(126));
    if (choice >= 0) // closed without a button: the previous choice stands
        s.main.mSaveFlg = choice;
    switch (s.main.mSaveFlg) {
    case 0:
        return downloadChanges(s);
    case 1:
        return WriteDataFile(s);
    default:
        return false;
    }
}

} // namespace

bool CloseRequest(Session &s)
{
    if (s.holdsUnsavedChanges()) {
        MessageBox box{Str(125), Buttons::YesNoCancel, Icon::Question};
        box.defaultButton = 2;
        box.systemModal = true;
        const Answer a = s.prompter.message(box);
        if (a == Answer::Cancel)
            return false;
        if (a == Answer::Yes && !saveChanges(s))
            return false;
    }
    SaveMainData(s);
    return true;
}

QString versionWindowTitle(const Session &s)
{
    return s.state.ProductName + QStringLiteral(" Version Infomation");
}

QString firmwareVersionText(const Session &s)
{
    const QString v = s.state.FirmwareVersion;
    return QStringLiteral("Version : ") + (v.isEmpty() ? QStringLiteral("----------") : v);
}

QString appVersionLine()
{
    return QStringLiteral("Version for app : ") + appVersionText();
}

} // namespace klx
