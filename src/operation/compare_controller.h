#pragma once

#include <QString>

namespace klx {

class Session;
struct ParamSet;
class ProgramTable;

// Reads the controller as Upload does (with its progress window and Cancel) and lists in the
// compare window every value that differs from `ours` (`oursName`: "Tool" or a file name),
// in the data file's number form. The tool's tables and changed flags stay as they were.
// `what` and `axis` as for UploadData. False when the read failed or was cancelled.
bool CompareWithController(Session &s, const ParamSet &oursParams, const ProgramTable &oursProgram,
                           const QString &oursName, const QString &what, const QString &axis);

// File > Compare with Controller...: asks whether to compare the tool's data or a data file
// (chosen in the dialog), connects when off line, then compares everything.
void CompareMenu(Session &s);

// File > Verify after Download: remembered in the settings store, off unless saved on.
void LoadVerifyAfterDownload(Session &s);
void ToggleVerifyAfterDownload(Session &s);
// After a download that went through, with the option on: reads back what was written and
// compares it with the tool's tables. False when the read-back failed or found differences.
bool VerifyAfterDownload(Session &s, const QString &what, const QString &axis);
// Every download of the tool: DownloadData, then VerifyAfterDownload when it went through.
// True when the download went through and the read-back, if any, found the same data.
bool DownloadAndVerify(Session &s, const QString &what, const QString &axis);

void CompareClose(Session &s);

} // namespace klx
