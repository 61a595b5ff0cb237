/*
 * Translates between one register's cells and the 32-bit word the controller stores.
 * EncodeRegister dispatches on the command text: ABS and INC pack a pulse position with option
 * bits, HOM picks one of four fixed words, other known commands add their data to a base word, and
 * anything else gives the empty word. DecodeRegister reverses this from a hexadecimal reply,
 * keeping positions in pulses. StoreAxisProgram converts those positions to user units as it
 * writes the decoded registers into the table.
 */
#include "program/register_word.h"

#include "core/numbers.h"
#include "parameter/scaling.h"

#include <QHash>

namespace klx {

namespace {

// Move word layout: bits 0..23 hold the position in pulses, bit 24 is ABS (clear for INC), bits
// 25..26 hold speed minus one, bits 27..28 the timer, bit 29 End P and bit 30 Both. decodeFields
// reads the same positions back.
constexpr quint32 kAbsBit = 0x01000000u;
constexpr quint32 kBothBit = 0x40000000u;
constexpr quint32 kEndPBit = 0x20000000u;
constexpr quint32 kTimerShift = 27;
constexpr quint32 kSpeedShift = 25;
constexpr quint32 kPositionMask = 0x00FFFFFFu;
// End P and Both each add a bit to the top nibble of the HOM word, so the four combinations give
// the four HOM entries of commandOfByte.
constexpr quint32 kHomeWord = 0xC1000000u;
constexpr quint32 kHomeEndPWord = 0xE1000000u;
constexpr quint32 kHomeBothBit = 0x10000000u;

const QHash<QString, quint32> &fixedWords()
{
    static const QHash<QString, quint32> words = {
        {QStringLiteral("NOP"), 0xC0000000u}, {QStringLiteral("IJP"), 0xC2000000u},
        {QStringLiteral("OUT"), 0xC3000000u}, {QStringLiteral("OTP"), 0xC4000000u},
        {QStringLiteral("JMP"), 0xC5000000u}, {QStringLiteral("REP"), 0xC6000000u},
        {QStringLiteral("RPE"), 0xC7000000u}, {QStringLiteral("TIM"), 0xC8000000u},
        {QStringLiteral("END"), 0xDF000000u},
    };
    return words;
}

// A cell's number rounded, halves to even; 0 when it is no number. Wraps modulo 2^32.
quint32 rounded(const QString &text)
{
    return quint32(roundHalfEven(parseNumber(text).value_or(0)));
}

bool readsOne(const QString &text)
{
    return parseNumber(text) == 1.0;
}

// Position 1..4 of a speed cell minus one; 0 for any other text.
quint32 speedBits(const QString &speed)
{
    // Speed "1" and any unlisted text both give 0, so they decode back as speed 1; "3" gives 2 <<
    // 25.
    const QString s = speed.trimmed();
    if (s == QLatin1String("2") || s == QLatin1String("3") || s == QLatin1String("4"))
        return quint32(s.toInt() - 1) << kSpeedShift;
    return 0;
}

quint32 timerBits(const QString &timer)
{
    const QString t = timer.trimmed();
    // Timer "0" or unlisted text adds nothing; "2" gives 2 << 27.
    if (t == QLatin1String("1") || t == QLatin1String("2") || t == QLatin1String("3"))
        return quint32(t.toInt()) << kTimerShift;
    return 0;
}

quint32 encodeMove(const RegisterFields &f, const ParamSet &params, Axis axis)
{
    quint32 w = f[FieldCommand] == QLatin1String("ABS") ? kAbsBit : 0;
    if (readsOne(f[FieldBoth]))
        w += kBothBit;
    w += speedBits(f[FieldSpeed]) + timerBits(f[FieldTimer]);
    if (readsOne(f[FieldEndP]))
        w += kEndPBit;
    const double user = parseNumber(f[FieldData].trimmed()).value_or(0);
    // A negative count is cut to 24 bits, so -1 becomes 0x00FFFFFF, which signExtend24 turns back
    // into -1 on decode. A non-negative count is added as it is.
    const qint64 p = roundHalfEven(ToPulses(params, axis, user));
    return w + (p >= 0 ? quint32(p) : quint32(p) & kPositionMask);
}

quint32 encodeHome(const RegisterFields &f)
{
    quint32 w = readsOne(f[FieldEndP]) ? kHomeEndPWord : kHomeWord;
    if (readsOne(f[FieldBoth]))
        w += kHomeBothBit;
    return w;
}

// IJP, OUT, OTP: "a-b"; the bare command word when the data has no "-".
quint32 encodePair(const QString &command, quint32 base, const QString &data)
{
    const int dash = data.indexOf(QLatin1Char('-'));
    if (dash < 0)
        return base;
    const quint32 a = rounded(data.left(dash));
    const quint32 b = rounded(data.mid(dash + 1));
    // The first number starts at bit 16. OUT puts its second number at bit 23, while IJP and OTP
    // put theirs in the low bits. For example, OUT "10-1" adds 0x000A0000 and 0x00800000 to the
    // OUT base.
    const quint32 second = command == QLatin1String("OUT") ? b * 0x800000u : b;
    return base + a * 0x10000u + second;
}

quint32 encodeFixed(const QString &command, quint32 base, const QString &data)
{
    // JMP and TIM add their number to the low bits, and REP shifts its count to bit 16. NOP, RPE
    // and END ignore the data and send the bare base word.
    if (command == QLatin1String("JMP") || command == QLatin1String("TIM"))
        return base + rounded(data);
    if (command == QLatin1String("REP"))
        return base + rounded(data) * 0x10000u;
    if (command == QLatin1String("IJP") || command == QLatin1String("OUT") ||
        command == QLatin1String("OTP"))
        return encodePair(command, base, data);
    return base;
}

QString commandOfByte(quint32 c)
{
    static const QHash<quint32, QString> names = {
        {0xC0, QStringLiteral("NOP")}, {0xC1, QStringLiteral("HOM")}, {0xD1, QStringLiteral("HOM")},
        {0xE1, QStringLiteral("HOM")}, {0xF1, QStringLiteral("HOM")}, {0xC2, QStringLiteral("IJP")},
        {0xC3, QStringLiteral("OUT")}, {0xC4, QStringLiteral("OTP")}, {0xC5, QStringLiteral("JMP")},
        {0xC6, QStringLiteral("REP")}, {0xC7, QStringLiteral("RPE")}, {0xC8, QStringLiteral("TIM")},
        {0xDF, QStringLiteral("END")},
    };
    if (names.contains(c))
        return names.value(c);
    // A top byte with bit 7 clear is a move word, and its bit 0 (word bit 24) tells ABS from INC.
    // Any other byte outside the table leaves the command empty, so decodeFields fills nothing.
    if ((c & 0x80) == 0)
        return (c & 1) ? QStringLiteral("ABS") : QStringLiteral("INC");
    return {};
}

QString bitText(quint32 w, int bit)
{
    return QString::number((w >> bit) & 1);
}

void decodeFields(quint32 w, RegisterFields &f)
{
    const QString &cmd = f[FieldCommand];
    // Bits 16..21 hold the first number of an IJP, OUT or OTP pair.
    const quint32 byte2 = (w >> 16) & 0x3F;
    if (cmd == QLatin1String("ABS") || cmd == QLatin1String("INC")) {
        f[FieldData] = QString::number(signExtend24(w & kPositionMask));
        f[FieldSpeed] = QString::number(((w >> kSpeedShift) & 3) + 1);
        f[FieldTimer] = QString::number((w >> kTimerShift) & 3);
        f[FieldEndP] = bitText(w, 29);
        f[FieldBoth] = bitText(w, 30);
    } else if (cmd == QLatin1String("HOM")) {
        // The top nibble of a HOM word is C for plain, D with Both, E with End P, and F with both
        // bits.
        const quint32 digit = w >> 28;
        f[FieldEndP] = (digit == 0xE || digit == 0xF) ? QStringLiteral("1") : QStringLiteral("0");
        f[FieldBoth] = (digit == 0xD || digit == 0xF) ? QStringLiteral("1") : QStringLiteral("0");
    } else if (cmd == QLatin1String("IJP")) {
        f[FieldData] = QString::number(byte2) + QLatin1Char('-') + QString::number(w & 0x3F);
    } else if (cmd == QLatin1String("OUT")) {
        f[FieldData] = QString::number(byte2) + QLatin1Char('-') + bitText(w, 23);
    } else if (cmd == QLatin1String("OTP")) {
        f[FieldData] = QString::number(byte2) + QLatin1Char('-') + QString::number(w & 0xFFFF);
    } else if (cmd == QLatin1String("JMP")) {
        f[FieldData] = QString::number(w & 0x3F);
    } else if (cmd == QLatin1String("REP")) {
        f[FieldData] = QString::number((w >> 16) & 0xFF);
    } else if (cmd == QLatin1String("TIM")) {
        f[FieldData] = formatNumber(double(w & 0xFFFF), 0, true);
    }
}

} // namespace

quint32 EncodeRegister(const ProgramTable &table, const ParamSet &params, Axis axis, int regNo)
{
    const RegisterFields f = table.registerFields(axis, regNo);
    const QString &command = f[FieldCommand];
    if (command == QLatin1String("ABS") || command == QLatin1String("INC"))
        return encodeMove(f, params, axis);
    if (command == QLatin1String("HOM"))
        return encodeHome(f);
    const auto fixed = fixedWords().constFind(command);
    if (fixed == fixedWords().constEnd())
        return kEmptyRegisterWord;
    return encodeFixed(command, *fixed, f[FieldData].trimmed());
}

std::optional<RegisterFields> DecodeRegister(const QString &hex)
{
    const QString text = hex.trimmed();
    // Text longer than eight characters is rejected before parsing, so the word always fits in 32
    // bits. The all-ones word yields a register whose cells are all empty.
    const std::optional<quint32> word = text.size() <= 8 ? parseHex(text) : std::nullopt;
    if (!word)
        return std::nullopt;
    RegisterFields f;
    if (*word == kEmptyRegisterWord)
        return f;
    f[FieldCommand] = commandOfByte(*word >> 24);
    decodeFields(*word, f);
    return f;
}

void StoreAxisProgram(ProgramTable &table, const ParamSet &params, Axis axis,
                      const AxisProgram &program)
{
    for (int reg = 0; reg < kRegisterCount; ++reg) {
        RegisterFields f = program[reg];
        for (QString &text : f.text)
            text = text.trimmed();
        const QString &cmd = f[FieldCommand];
        if (cmd == QLatin1String("ABS") || cmd == QLatin1String("INC")) {
            // The decoded data of a move is a pulse count; it is rounded, converted through the
            // axis's scale and formatted in user units before the table sees it.
            const double pulses = double(roundHalfEven(parseNumber(f[FieldData]).value_or(0)));
            f[FieldData] = FormatUserValue(params, axis, FromPulses(params, axis, pulses));
        }
        table.setRegisterFields(axis, reg, f);
    }
}

} // namespace klx
