#include "operation/csv_export.h"

#include "core/prompter.h"
#include "operation/session.h"

#include <QSaveFile>

namespace klx {

QString writeCsvFile(const QString &fileName, const QString &text)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return QStringLiteral("%1: %2").arg(fileName, file.errorString());
    file.write(text.toUtf8());
    if (!file.commit())
        return QStringLiteral("%1: %2").arg(fileName, file.errorString());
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
    const QString error = writeCsvFile(fileName, makeText());
    if (!error.isEmpty())
        showMessage(s.prompter, error, Icon::Exclamation);
}

} // namespace klx
