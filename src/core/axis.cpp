/*
 * Converts an axis between its enum, its letter and its index, and tells a model's axis count from
 * the first five characters of its name.
 */
#include "core/axis.h"

namespace klx {

QString axisText(Axis axis)
{
    return axis == AxisX ? QStringLiteral("X") : QStringLiteral("Y");
}

Axis axisFromText(const QString &text)
{
    // The comparison is case-sensitive: "x" gives AxisY.
    return text == QLatin1String("X") ? AxisX : AxisY;
}

int axisIndex(Axis axis)
{
    return axis == AxisX ? 0 : 1;
}

QString modelPrefix(const QString &modelName)
{
    return modelName.left(5);
}

bool isTwoAxisModel(const QString &modelName)
{
    return modelPrefix(modelName) == QLatin1String("QT850");
}

bool isOneAxisModel(const QString &modelName)
{
    return modelPrefix(modelName) == QLatin1String("QT830");
}

} // namespace klx
