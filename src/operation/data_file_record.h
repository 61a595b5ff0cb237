#pragma once

#include <QString>
#include <QStringList>

namespace klx {

// The data file the tables came from or went to last, and the recent files, most recent
// first (full paths).
struct DataFileRecord
{
    QString current;
    QStringList recent;
};

} // namespace klx
