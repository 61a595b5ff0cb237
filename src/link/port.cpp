/*
 * Reads the speed from a settings text and turns a measured round trip into extra reply wait.
 */
#include "link/port.h"

#include <QStringList>

#include <algorithm>

namespace klx {

int baudFromSettings(const QString &settings)
{
    const QStringList f = settings.split(QLatin1Char(','));
    if (f.size() != 4 || f[1].compare(QLatin1String("n"), Qt::CaseInsensitive) != 0 ||
        f[2] != QLatin1String("8") || f[3] != QLatin1String("1"))
        return 0;
    bool ok = false;
    const int baud = f[0].toInt(&ok);
    return ok && baud > 0 ? baud : 0;
}

int extraReplyWaitMs(int roundTripMs)
{
    if (roundTripMs <= 0)
        return 0;
    // 23 ms gives 3 ticks, so 30 ms; 600 ms is capped at 500.
    const int ticks = (roundTripMs + 9) / 10;
    return std::min(ticks * 10, kMaxExtraReplyWaitMs);
}

} // namespace klx
