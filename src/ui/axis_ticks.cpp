/*
 * Rounds range/ticks up to 1, 2, 5 or 10 times a power of ten: range 37 over 5 ticks gives 7.4, so
 * 10.
 */
#include "ui/axis_ticks.h"

#include <algorithm>
#include <cmath>

namespace klx {

double niceStep(double range, int ticks)
{
    const double raw = std::max(range, 1e-9) / ticks;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0}) {
        if (m * power >= raw)
            return m * power;
    }
    return 10 * power;
}

} // namespace klx
