/*
 * Saves CSV text to a file chosen in a save dialog, starting in the default data folder and asking
 * before overwriting. A write failure is shown as a message.
 */
#include "operation/csv_export.h"

#include "core/prompter.h"
#include "datafile/file_access.h"
#include "operation/session.h"

#include <optional>

namespace klx {

QString writeCsvFile(const QString &fileName, const QString &text)
{
    // saveFile reports failure through an optional error, and its description becomes the returned
    // text; an empty string means the write succeeded.
    if (const std::optional<RunError> e = saveFile(fileName, text.toUtf8()))
        return e->description;
    return {};
}

void SaveCsvAs(Session &s, const std::function<QString()> &makeText)
{
    FileDialogRequest request;
    request.save = true;
    request.startFolder = s.state.DefDataDir;
    request.defaultSuffix = QStringLiteral("csv");
    request.nameFilters = {QStringLiteral("CSV File(*.csv)"), QStringLiteral("All File(*)")};
    request.confirmOverwrite = true;
    const QString fileName = s.prompter.chooseFile(request);
    if (fileName.isEmpty())
        return;
    // makeText runs only after a file name is chosen.
    const QString error = writeCsvFile(fileName, makeText());
    if (!error.isEmpty())
        showMessage(s.prompter, error, Icon::Exclamation);
}

} // namespace klx
