#pragma once

#include <QString>

namespace klx {

// The application's own version, shown by the splash and the version window.
inline constexpr int kVersionMajor = KLX_VERSION_MAJOR;
inline constexpr int kVersionMinor = KLX_VERSION_MINOR;
inline constexpr int kVersionRevision = KLX_VERSION_PATCH;

inline QString appVersionText()
{
    return QStringLiteral("%1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision);
}

} // namespace klx
