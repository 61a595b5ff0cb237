/*
 * Turns one status reply line into a StatusReport without touching any session state.
 * decodeStatusReply picks a decoder by the first three characters. Each decoder starts from
 * reportOf, reads fixed 1-based columns through field, hexField and decimalField, and leaves a
 * value empty when its text does not convert. Only SPD and POS lines are checked for length; IDC,
 * ERD and INR read whatever columns exist.
 */
#include "protocol/status_decode.h"

#include "core/numbers.h"

namespace klx {

namespace {

constexpr int kMinPosSpdLength = 15;

std::optional<qint64> decimalField(const QString &line, int from, int count)
{
    bool ok = false;
    // Trimming lets padded numbers parse; an empty or non-numeric field gives nothing.
    const qint64 v = field(line, from, count).trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

StatusReport reportOf(StatusKind kind)
{
    StatusReport r;
    r.kind = kind;
    return r;
}

void readAxis(const QString &line, StatusReport &r)
{
    r.axisText = field(line, 5, 1);
    if (r.axisText == QLatin1String("X"))
        r.axis = 0;
    else if (r.axisText == QLatin1String("Y"))
        r.axis = 1;
}

StatusReport speeds(const QString &line)
{
    StatusReport r = reportOf(StatusKind::Speeds);
    const auto x = decimalField(line, 5, 8);
    const auto y = decimalField(line, 14, 8);
    if (x && y)
        r.speeds = std::array<qint64, 2>{*x, *y};
    return r;
}

StatusReport positions(const QString &line)
{
    StatusReport r = reportOf(StatusKind::Positions);
    const auto x = hexField(line, 5, 8);
    const auto y = hexField(line, 14, 8);
    if (x && y)
        r.positions = std::array<qint32, 2>{fromTwosComplement32(*x), fromTwosComplement32(*y)};
    return r;
}

StatusReport currentRegister(const QString &line)
{
    StatusReport r = reportOf(StatusKind::Register);
    readAxis(line, r);
    if (const auto reg = decimalField(line, 6, 2))
        r.reg = int(*reg);
    return r;
}

StatusReport errors(const QString &line)
{
    StatusReport r = reportOf(StatusKind::Errors);
    readAxis(line, r);
    // Two hex digits, so at most bits 0..7; a short or bad field reads as 0 with errorsRead false.
    const std::optional<quint32> bits = hexField(line, 6, 2);
    r.errorsRead = bits.has_value();
    r.errorBits = bits.value_or(0);
    if (r.errorBits != 0)
        r.errorDetail = hexField(line, 8, 2).value_or(0);
    return r;
}

StatusReport axisStatus(const QString &line)
{
    StatusReport r = reportOf(StatusKind::AxisStatus);
    readAxis(line, r);
    const std::optional<quint32> word = hexField(line, 6, 4);
    r.statusRead = word.has_value();
    r.statusWord = word.value_or(0);
    r.reportWord = hexField(line, 12, 4).value_or(0);
    return r;
}

} // namespace

std::optional<quint32> hexField(const QString &line, int from, int count)
{
    const QString f = field(line, from, count);
    // A field cut short by the line's end is refused: a 15-character POS line passes the length
    // check, but its second field has only two characters, so positions stay empty.
    if (f.size() != count)
        return std::nullopt;
    return parseHex(f);
}

std::optional<StatusReport> decodeStatusReply(const QString &line)
{
    const QStringView name = QStringView(line).left(3);
    if (name == u"SPD" || name == u"POS") {
        if (line.size() < kMinPosSpdLength)
            return std::nullopt;
        return name == u"SPD" ? speeds(line) : positions(line);
    }
    if (name == u"IDC")
        return currentRegister(line);
    if (name == u"ERD")
        return errors(line);
    if (name == u"INR")
        return axisStatus(line);
    return std::nullopt;
}

bool BitActive(quint32 value, int level, quint32 mask)
{
    // Level 0 compares with all masked bits set, any other level with none. Value 0x4 with mask
    // 0x6 masks to 0x4 and is active at both levels; value 0x6 is active only at a non-zero level.
    const quint32 e = level != 0 ? 0 : mask;
    return (value & mask) != e;
}

std::optional<int> highestErrorBit(quint32 bits)
{
    // The scan runs from bit 7 down, so bits above 7 are ignored: 0x12 gives 4.
    for (int d = 7; d >= 0; --d) {
        if (bits & (1u << d))
            return d;
    }
    return std::nullopt;
}

} // namespace klx
