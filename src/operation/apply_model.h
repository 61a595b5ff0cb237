#pragma once

#include <QString>

namespace klx {

class Session;

// Adapts every window to the model: product name and titles, the main-window choices of the
// model, and on the one-axis model everything of the Y axis disabled or hidden (enabled and
// shown again on the two-axis model). Every step runs even when an earlier one fails.
void ApplyModel(Session &s, const QString &m);

// "KLX-2RT" for the two-axis model, "KLX-1RT" otherwise.
QString productNameOf(const QString &modelName);

} // namespace klx
