/*
 * Converts numbers to and from the controller's line text. It writes fixed-width upper-case hex
 * and a zero-filled decimal field, and sign-extends 24-bit fields. Its hex and decimal parsers are
 * strict and return an empty optional for anything malformed.
 */
#include "wire.h"

namespace klxsim::wire {

namespace {

// Only '0'-'9' and 'A'-'F' count; lower-case letters give -1, so parseHex refuses them.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

QByteArray hex(quint32 value, int width)
{
    QByteArray text = QByteArray::number(value, 16).toUpper();
    // When the value has more digits than width, the low digits are kept: hex(0x1ABC, 2) gives
    // "BC", while hex(0xA, 4) gives "000A".
    if (text.size() > width)
        return text.right(width);
    return QByteArray(width - text.size(), '0') + text;
}

std::optional<quint32> parseHex(QByteArrayView text, int maxDigits)
{
    if (text.isEmpty() || text.size() > maxDigits)
        return std::nullopt;
    quint32 value = 0;
    for (char c : text) {
        const int d = hexDigit(c);
        if (d < 0)
            return std::nullopt;
        value = (value << 4) | quint32(d);
    }
    return value;
}

std::optional<quint32> parseHexExact(QByteArrayView text, int digits)
{
    if (text.size() != digits)
        return std::nullopt;
    return parseHex(text, digits);
}

std::optional<qint64> parseDecimal(QByteArrayView text)
{
    const bool negative = text.startsWith('-');
    const QByteArrayView digits = negative ? text.sliced(1) : text;
    // At most 12 digits keeps the value far inside qint64; "-" alone fails and "-0" gives 0.
    if (digits.isEmpty() || digits.size() > 12)
        return std::nullopt;
    if (digits.size() > 1 && digits.front() == '0')
        return std::nullopt;
    qint64 value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

QByteArray decimalField(qint64 value, int width)
{
    const QByteArray digits = QByteArray::number(qAbs(value));
    // The sign counts toward width: decimalField(-42, 8) fills 8-2-1 = 5 zeros, giving "-0000042".
    const int fill = qMax<qsizetype>(0, width - digits.size() - (value < 0 ? 1 : 0));
    return (value < 0 ? QByteArray("-") : QByteArray()) + QByteArray(fill, '0') + digits;
}

qint32 signExtend24(quint32 value)
{
    value &= 0xFFFFFFu;
    // Bit 23 is the sign: 0x800000 becomes -8388608 and 0xFFFFFF becomes -1.
    if (value & 0x800000u)
        value |= 0xFF000000u;
    return static_cast<qint32>(value);
}

} // namespace klxsim::wire
