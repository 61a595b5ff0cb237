/*
 * A documents location that Qt reports but that does not exist as a folder falls back to the home
 * folder.
 */
#include "core/data_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace klx {

QString defaultDataFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

} // namespace klx
