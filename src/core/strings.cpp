#include "core/strings.h"

#include <QHash>

namespace klx {

namespace {

QHash<int, QString> buildTable()
{
    return {
        {51, QStringLiteral("Speed Multiplier")},
        {52, QStringLiteral("Acceleration Rate")},
        {53, QStringLiteral("Deceleration Rate")},
        {54, QStringLiteral("Start Speed")},
        {55, QStringLiteral("Drive Speed 1")},
        {56, QStringLiteral("Drive Speed 2")},
        {57, QStringLiteral("Drive Speed 3")},
        {58, QStringLiteral("Drive Speed 4")},
        {59, QStringLiteral("Post Timer 1")},
        {60, QStringLiteral("Post Timer 2")},
        {61, QStringLiteral("Post Timer 3")},
        {62, QStringLiteral("Home Search Low Speed")},
        {63, QStringLiteral("Home Search High Speed")},
        {64, QStringLiteral("Home Search Offset")},
        {65, QStringLiteral("Soft Ware Limit +")},
        {66, QStringLiteral("Soft Ware Limit -")},
        {67, QStringLiteral("End Pulse Width(msec)")},
        {68, QStringLiteral("Pulse Scale Numerator")},
        {69, QStringLiteral("Pulse Scale Denominator")},
    };
}

} // namespace

QString Str(int number)
{
    static const QHash<int, QString> table = buildTable();
    return table.value(number);
}

} // namespace klx
