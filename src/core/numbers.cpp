/*
 * Converts between numbers and the texts the operator types and reads, and between signed values
 * and 24- or 32-bit patterns. parseNumber checks the shape with a pattern, drops grouping commas
 * and converts. formatNumber takes the 15 significant digits of the magnitude, rounds them as
 * decimal text, lays them out around the point with optional grouping, then adds a sign only when
 * a nonzero digit survives. The rounding helpers and toInt32 clamp or range-check before any
 * integer cast.
 */
#include "core/numbers.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>

namespace klx {

namespace {

// Doubles carry about 15 significant decimal digits; rounding is done on those digits so that
// a value such as 2.675 rounds as the operator reads it.
constexpr int kSignificantDigits = 15;

qint64 clampToInt64(double v)
{
    // NaN gives 0; the bounds catch values an integer cast could not hold, since
    // 9223372036854775807.0 rounds to 2^63.
    if (std::isnan(v))
        return 0;
    if (v >= 9223372036854775807.0)
        return std::numeric_limits<qint64>::max();
    if (v <= -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return qint64(v);
}

// Digits of |v| and the position of the decimal point within them.
struct DecimalDigits
{
    QString digits;
    int pointPos = 0;
};

DecimalDigits decimalDigits(double magnitude)
{
    // Exponent form with 14 decimals yields exactly 15 digits: 2.675 gives "2.67500000000000e+00",
    // so digits "267500000000000" and pointPos 1.
    const QString e = QString::number(magnitude, 'e', kSignificantDigits - 1);
    const int ePos = e.indexOf(QLatin1Char('e'));
    DecimalDigits d;
    d.digits = e.left(ePos).remove(QLatin1Char('.'));
    d.pointPos = e.mid(ePos + 1).toInt() + 1;
    return d;
}

// Rounds the digits, halves away from zero, keeping `decimals` digits after the point.
DecimalDigits roundDigits(DecimalDigits d, int decimals)
{
    const int keep = d.pointPos + decimals;
    // Rounding falls left of every digit, e.g. 0.0004 to 2 decimals (pointPos -3, keep -1), so the
    // result is zero.
    if (keep < 0)
        return {QStringLiteral("0"), 1};
    if (keep >= d.digits.size())
        return d;
    const bool up = d.digits.at(keep) >= QLatin1Char('5');
    d.digits.truncate(keep);
    int i = keep - 1;
    for (; up && i >= 0; --i) {
        if (d.digits[i] != QLatin1Char('9')) {
            d.digits[i] = QChar(d.digits[i].unicode() + 1);
            break;
        }
        d.digits[i] = QLatin1Char('0');
    }
    // Carry out of the first digit: 9.995 to 2 decimals turns "999" into "000", and "1000" with
    // pointPos 2 reads 10.00.
    if (up && i < 0) {
        d.digits.prepend(QLatin1Char('1'));
        ++d.pointPos;
    }
    return d;
}

QString groupThousands(const QString &integer)
{
    QString out;
    for (int i = 0; i < integer.size(); ++i) {
        if (i > 0 && (integer.size() - i) % 3 == 0)
            out += QLatin1Char(',');
        out += integer.at(i);
    }
    return out;
}

// Integer and fraction texts of the rounded digits.
QString composeFixed(const DecimalDigits &d, int decimals, bool grouping)
{
    QString all = d.digits;
    int point = d.pointPos;
    // A point at or before the first digit gets leading zeros: digits "1" with pointPos -1 become
    // "001" and read 0.01.
    if (point <= 0) {
        all.prepend(QString(1 - point, QLatin1Char('0')));
        point = 1;
    }
    const int needed = point + decimals;
    if (all.size() < needed)
        all += QString(needed - all.size(), QLatin1Char('0'));
    QString integer = all.left(point);
    while (integer.size() > 1 && integer.startsWith(QLatin1Char('0')))
        integer.remove(0, 1);
    QString text = grouping ? groupThousands(integer) : integer;
    if (decimals > 0)
        text += QLatin1Char('.') + all.mid(point, decimals);
    return text;
}

} // namespace

std::optional<double> parseNumber(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[+-]?(\\d[\\d,]*)?(\\.\\d*)?([eE][+-]?\\d+)?$"));
    const QString trimmed = text.trimmed();
    if (!pattern.match(trimmed).hasMatch())
        return std::nullopt;
    QString plain = trimmed;
    plain.remove(QLatin1Char(','));
    bool ok = false;
    const double v = plain.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

qint64 roundHalfAway(double v)
{
    return clampToInt64(std::round(v));
}

qint64 roundHalfEven(double v)
{
    // nearbyint follows the current rounding mode, by default to nearest with halves to even: 2.5
    // gives 2, 3.5 gives 4.
    return clampToInt64(std::nearbyint(v));
}

std::optional<qint32> toInt32(double v)
{
    if (!std::isfinite(v))
        return std::nullopt;
    const double r = std::nearbyint(v);
    // The check is on the rounded value, so 2147483647.4 fits but 2147483647.5 rounds to
    // 2147483648 and gives nullopt.
    if (r < double(std::numeric_limits<qint32>::min()) ||
        r > double(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return qint32(r);
}

QString formatNumber(double v, int decimals, bool grouping)
{
    if (!std::isfinite(v))
        return QString::number(v);
    const DecimalDigits rounded = roundDigits(decimalDigits(std::fabs(v)), decimals);
    const QString text = composeFixed(rounded, decimals, grouping);
    // Status replies format several numbers per poll: no pattern is compiled here.
    const bool zero = std::none_of(rounded.digits.cbegin(), rounded.digits.cend(),
                                   [](QChar c) { return c >= u'1' && c <= u'9'; });
    return (v < 0 && !zero) ? QLatin1Char('-') + text : text;
}

QString toHex(quint32 v, int width)
{
    return QStringLiteral("%1").arg(v, width, 16, QLatin1Char('0')).toUpper();
}

std::optional<quint32> parseHex(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9A-Fa-f]{1,8}$"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    return text.toUInt(nullptr, 16);
}

qint32 signExtend24(quint32 v)
{
    const quint32 low = v & 0xFFFFFFu;
    // Bit 23 is the sign: 0x800000 gives -8388608 and 0xFFFFFF gives -1; bits above the low 24 are
    // ignored.
    return (low & 0x800000u) ? qint32(low) - 0x1000000 : qint32(low);
}

quint32 toTwosComplement24(qint32 v)
{
    return quint32(v) & 0xFFFFFFu;
}

qint32 fromTwosComplement32(quint32 v)
{
    return qint32(v);
}

quint32 toTwosComplement32(qint32 v)
{
    return quint32(v);
}

} // namespace klx
