#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <optional>

// The controller's own reading and writing of numbers on the line. Strict on purpose: a
// host that formats a command wrongly gets no answer, as from the real firmware.
namespace klxsim::wire {

// Upper-case hexadecimal, left-filled with '0' to width digits (the last width digits
// when longer).
QByteArray hex(quint32 value, int width);

// 1 to maxDigits upper-case hexadecimal digits.
std::optional<quint32> parseHex(QByteArrayView text, int maxDigits = 8);

// Exactly digits upper-case hexadecimal digits.
std::optional<quint32> parseHexExact(QByteArrayView text, int digits);

// A plain decimal: optional '-', digits without leading zeros (the bare "0" excepted).
std::optional<qint64> parseDecimal(QByteArrayView text);

// The 8-character decimal field of the speed reply, filled with leading zeros.
QByteArray decimalField(qint64 value, int width);

// Sign extension of the 24-bit fields of register words.
qint32 signExtend24(quint32 value);

} // namespace klxsim::wire
