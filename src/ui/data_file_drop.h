#pragma once

#include <QString>

class QMimeData;

namespace klx {

// The data file a drag carries: one local file whose name ends in ".qtd" (in any case).
// Empty for anything else, which the window then refuses.
QString droppedDataFile(const QMimeData *mime);

} // namespace klx
