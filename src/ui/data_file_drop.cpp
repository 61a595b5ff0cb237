/*
 * Turns a drag's MIME data into the path of a single local file ending in ".qtd" (any case), or an
 * empty string for anything else.
 */
#include "ui/data_file_drop.h"

#include <QMimeData>
#include <QUrl>

namespace klx {

QString droppedDataFile(const QMimeData *mime)
{
    if (!mime || !mime->hasUrls() || mime->urls().size() != 1)
        return {};
    const QUrl url = mime->urls().constFirst();
    if (!url.isLocalFile())
        return {};
    const QString file = url.toLocalFile();
    return file.endsWith(QLatin1String(".qtd"), Qt::CaseInsensitive) ? file : QString();
}

} // namespace klx
