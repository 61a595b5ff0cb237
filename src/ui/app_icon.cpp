/*
 * Builds one QIcon from the bundled PNG of each listed pixel size.
 */
#include "ui/app_icon.h"

namespace klx {

QIcon appIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/klx/icons/%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace klx
