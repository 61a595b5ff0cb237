#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace klx {

// A number as the user types it: grouping commas, blanks around, sign, fraction, exponent.
std::optional<double> parseNumber(const QString &text);

// Nearest whole number, halves to even; nullopt outside the 32-bit range.
std::optional<qint32> toInt32(double v);
qint64 roundHalfEven(double v);
qint64 roundHalfAway(double v);

// Display patterns: "##0" = (v, 0, false), "#,##0" = (v, 0, true), "#,##0.000" = (v, 3, true).
// Halves away from zero; never "-0".
QString formatNumber(double v, int decimals, bool grouping);

// Upper case hexadecimal, zero-filled to width.
QString toHex(quint32 v, int width = 0);
// Hexadecimal digits without prefix; nullopt when invalid.
std::optional<quint32> parseHex(const QString &text);

qint32 signExtend24(quint32 v);
quint32 toTwosComplement24(qint32 v);
qint32 fromTwosComplement32(quint32 v);
quint32 toTwosComplement32(qint32 v);

} // namespace klx
