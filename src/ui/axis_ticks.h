#pragma once

namespace klx {

// 1, 2 or 5 times a power of ten, giving about `ticks` steps over `range`: the grid step of
// a picture's axis.
double niceStep(double range, int ticks);

} // namespace klx
