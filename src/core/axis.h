#pragma once

#include <QString>

namespace klx {

enum Axis : int
{
    AxisX = 0,
    AxisY = 1
};

QString axisText(Axis axis);
// "X" is the X axis; any other text reads as Y.
Axis axisFromText(const QString &text);
int axisIndex(Axis axis);

// The model is told by the first five characters of the controller's model name.
QString modelPrefix(const QString &modelName);
bool isTwoAxisModel(const QString &modelName);
bool isOneAxisModel(const QString &modelName);

} // namespace klx
