/*
 * Compares the controller's data with the tool's tables or with a data file. The controller is
 * read through UploadData, which fills the session's own tables, so CompareWithController copies
 * what the read left there and puts the tool's tables back before listing the differences.
 * CompareMenu picks the source and connects when needed; VerifyAfterDownload and DownloadAndVerify
 * run the same comparison after a download when the menu option is checked. Results go into the
 * session's CompareRecord, whose generation count and visible flag tell the compare window to
 * redraw. The verify option is stored in the settings as "1" or "0".
 */
#include "operation/compare_controller.h"

#include "operation/connection.h"
#include "operation/data_compare.h"
#include "operation/file_menu.h"
#include "operation/session.h"
#include "transfer/controller_words.h"
#include "transfer/download.h"
#include "transfer/transfer_common.h"
#include "transfer/upload.h"

#include <QFileInfo>

#include <utility>

namespace klx {

namespace {

const QString kVerifyKey = QStringLiteral("VerifyAfterDownload");
const QString kToolName = QStringLiteral("Tool");
// The source question's buttons: Yes and No by what they do.
const QString kToolChoice = QStringLiteral("Compare with &Tool's Data");
const QString kFileChoice = QStringLiteral("Compare with a Data &File...");

// The tool's tables as the upload found them; the upload's values replace them afterwards.
struct ToolTables
{
    ParamSet params;
    ProgramTable program;
};

// Parameters are restored by assignment, but program cells are written one at a time and only
// where they differ, with PrgLoading raised around the writes. The per-axis changed flags are then
// copied back, so a comparison leaves the tool's changed state as it found it.
void restoreTables(Session &s, const ToolTables &saved)
{
    s.params = saved.params;
    s.program.PrgLoading = true;
    // Only rows 1 through kRegisterCount and columns from 1 upward are written back.
    for (int row = 1; row <= kRegisterCount; ++row) {
        for (int column = 1; column < s.program.columnCount(); ++column) {
            const QString text = saved.program.cell(row, column);
            if (s.program.cell(row, column) != text)
                s.program.setCell(row, column, text);
        }
    }
    s.program.PrgLoading = false;
    for (int axis : {AxisX, AxisY})
        s.program.PrgChanged[axis] = saved.program.PrgChanged[axis];
    s.views.touch();
}

// For example, 0 gives the no-differences sentence, 1 gives "1 difference." and 3 gives "3
// differences.".
QString summaryText(qsizetype differences)
{
    if (differences == 0)
        return QStringLiteral("No differences: the controller holds the same data.");
    return QStringLiteral("%1 difference%2.").arg(differences).arg(differences == 1 ? "" : "s");
}

// Replaces every row rather than adding to them. It bumps generation, so the window redraws once
// per comparison even when the rows match the last ones, and it makes the window visible.
void showDifferences(Session &s, const QList<Difference> &diffs, const QString &oursName)
{
    CompareRecord &r = s.compare;
    r.oursHeading = oursName;
    r.rows.clear();
    for (const Difference &d : diffs)
        r.rows.append({axisText(d.axis), d.item, d.fileValue, d.controllerValue});
    r.summary = summaryText(diffs.size());
    ++r.generation;
    r.windowVisible = true;
    s.views.touch();
}

} // namespace

bool CompareWithController(Session &s, const ParamSet &oursParams, const ProgramTable &oursProgram,
                           const QString &oursName, const QString &what, const QString &axis)
{
    // Copies first: `ours` may be the session's own tables, which the read overwrites.
    const ToolTables ours{oursParams, oursProgram};
    // Taken before the read because UploadData writes into s.params and s.program.
    const ToolTables saved{s.params, s.program};
    // The editors go on showing the tool's tables (and keep their undo history): what the
    // read puts into them is put back at once.
    const std::function<void()> refresh = std::exchange(s.hooks.refreshEditors, {});
    ControllerWords words;
    const bool read = UploadData(s.transfer, what, axis, words);
    s.hooks.refreshEditors = refresh;
    // The controller's values are copied out before restoreTables overwrites them.
    const ToolTables controller{s.params, s.program};
    restoreTables(s, saved);
    // Runs after the restore, so a failed or cancelled read also leaves the tool's tables as they
    // were.
    if (!read)
        return false;
    // For example, "Prg" turns parameters off, "Para" turns programs off, and "All" keeps both.
    const CompareScope scope{what != QLatin1String("Prg"), what != QLatin1String("Para"),
                             transferAxes(axis)};
    showDifferences(s,
                    compareWithWords({ours.params, ours.program},
                                     {controller.params, controller.program}, words, scope),
                    oursName);
    return true;
}

void CompareMenu(Session &s)
{
    MessageBox box{QStringLiteral("Compare the controller with the programs and parameters "
                                  "held in the tool, or with a data file chosen next?"),
                   Buttons::YesNoCancel, Icon::Question};
    box.captions = {kToolChoice, kFileChoice, QStringLiteral("Cancel")};
    const Answer source = s.prompter.message(box);
    if (source == Answer::Cancel)
        return;
    // When off line and Connect fails, nothing is compared; Connect shows its own failure message.
    if (!s.state.PortOnline && !Connect(s))
        return;
    if (source == Answer::Yes) {
        CompareWithController(s, s.params, s.program, kToolName, QStringLiteral("All"),
                              bothAxes(s.transfer));
        return;
    }
    const QString fileName = ChooseDataFile(s, 0);
    // An empty name means the operator cancelled the dialog.
    if (fileName.isEmpty())
        return;
    const std::optional<DataTables> file = ReadDataTables(s, fileName);
    // When the file cannot be read, no comparison runs.
    if (file)
        CompareWithController(s, file->params, file->program, QFileInfo(fileName).fileName(),
                              QStringLiteral("All"), bothAxes(s.transfer));
}

void LoadVerifyAfterDownload(Session &s)
{
    // Any stored value other than "1", or no stored value at all, leaves the option off.
    s.main.menuVerify.checked =
        s.settings.get(Settings::kSection1, kVerifyKey, QStringLiteral("0")) == QLatin1String("1");
    s.views.touch();
}

void ToggleVerifyAfterDownload(Session &s)
{
    s.main.menuVerify.checked = !s.main.menuVerify.checked;
    s.settings.save(Settings::kSection1, kVerifyKey,
                    s.main.menuVerify.checked ? QStringLiteral("1") : QStringLiteral("0"));
    s.views.touch();
}

bool VerifyAfterDownload(Session &s, const QString &what, const QString &axis)
{
    // Returns true when the option is off or the link is off line, so DownloadAndVerify then
    // reports the download alone.
    if (!s.main.menuVerify.checked || !s.state.PortOnline)
        return true;
    // True only when the read-back succeeded and produced no rows.
    return CompareWithController(s, s.params, s.program, kToolName, what, axis) &&
           s.compare.rows.isEmpty();
}

bool DownloadAndVerify(Session &s, const QString &what, const QString &axis)
{
    // The && short-circuits, so the read-back runs only after a successful download.
    return DownloadData(s.transfer, what, axis) && VerifyAfterDownload(s, what, axis);
}

void CompareClose(Session &s)
{
    // Only hides the window; the rows and summary stay for the next time it is shown.
    s.compare.windowVisible = false;
    s.views.touch();
}

} // namespace klx
