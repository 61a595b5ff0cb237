/*
 * Builds the command lines sent to the controller, each function only assembling text. Axes come
 * from axisText or the caller's axis string. Register numbers are hexadecimal for IXS and IXR, and
 * two decimal digits for PRG and PST.
 */
#include "protocol/commands.h"

#include "core/numbers.h"

namespace klx::cmd {

namespace {

QString withAxis(const char *keyword, const QString &axes)
{
    return QLatin1String(keyword) + QLatin1Char(' ') + axes;
}

// Zero-pads to two decimal digits, so prg("X", 5) gives "PRG X05"; a number of three digits stays
// as it is.
QString twoDigits(int reg)
{
    return QStringLiteral("%1").arg(reg, 2, 10, QLatin1Char('0'));
}

} // namespace

QString ver()
{
    return QStringLiteral("VER");
}

QString pos()
{
    return QStringLiteral("POS");
}

QString spdQuery()
{
    return QStringLiteral("SPD");
}

QString idc(Axis axis)
{
    return withAxis("IDC", axisText(axis));
}

QString inr(Axis axis)
{
    return withAxis("INR", axisText(axis));
}

QString erd(Axis axis)
{
    return withAxis("ERD", axisText(axis));
}

// On the two-axis model the trailing comma leaves the Y field empty, so 500 gives "SPD 500,".
QString spdX(qint64 speed, bool twoAxisModel)
{
    const QString text = QStringLiteral("SPD ") + QString::number(speed);
    return twoAxisModel ? text + QLatin1Char(',') : text;
}

// The leading comma leaves the X field empty, as in "SPD ,500".
QString spdY(qint64 speed)
{
    return QStringLiteral("SPD ,") + QString::number(speed);
}

QString spdBoth(const QString &xField, const QString &yField)
{
    return QStringLiteral("SPD ") + xField + QLatin1Char(',') + yField;
}

QString jog(const QString &sign, Axis axis)
{
    return QStringLiteral("JOG ") + sign + axisText(axis);
}

QString jogBoth(const QString &signX, const QString &signY)
{
    return QStringLiteral("JOG ") + signX + QLatin1Char('X') + signY + QLatin1Char('Y');
}

// The sign goes before the pulse count, and the two-axis model adds a zero Y field: "-" and 200
// give "PIC -200,0".
QString picX(const QString &sign, qint64 pulses, bool twoAxisModel)
{
    const QString text = QStringLiteral("PIC ") + sign + QString::number(pulses);
    return twoAxisModel ? text + QStringLiteral(",0") : text;
}

QString picY(const QString &sign, qint64 pulses)
{
    return QStringLiteral("PIC ,") + sign + QString::number(pulses);
}

QString picBoth(const QString &signX, qint64 pulsesX, const QString &signY, qint64 pulsesY)
{
    return QStringLiteral("PIC ") + signX + QString::number(pulsesX) + QLatin1Char(',') + signY +
           QString::number(pulsesY);
}

QString sto(const QString &axes)
{
    return withAxis("STO", axes);
}

QString cll(Axis axis)
{
    return withAxis("CLL", axisText(axis));
}

QString rst()
{
    return QStringLiteral("RST");
}

QString hom(const QString &axes)
{
    return withAxis("HOM", axes);
}

QString oge(const QString &axes)
{
    return withAxis("OGE", axes);
}

QString prg(const QString &axes, int reg)
{
    return withAxis("PRG", axes) + twoDigits(reg);
}

QString prs(const QString &axes)
{
    return withAxis("PRS", axes);
}

QString pst(const QString &axes, int reg)
{
    return withAxis("PST", axes) + twoDigits(reg);
}

QString psp(const QString &axes)
{
    return withAxis("PSP", axes);
}

QString edp(const QString &axes)
{
    return withAxis("EDP", axes);
}

// The output bits are written as four hexadecimal digits.
QString out(quint32 outputBits)
{
    return QStringLiteral("OUT ") + toHex(outputBits, 4);
}

QString sci(const QString &speed)
{
    return QStringLiteral("SCI ") + speed + QStringLiteral(",8,1,0");
}

QString set(Axis axis)
{
    return withAxis("SET", axisText(axis));
}

// The register number is in hexadecimal as toHex writes it without a width, and the value is
// padded to four digits.
QString ihs(Axis axis, int reg16, quint16 value)
{
    return withAxis("IHS", axisText(axis)) + toHex(quint32(reg16)) + QLatin1Char(',') +
           toHex(value, 4);
}

// The value is padded to eight hexadecimal digits, so every word, the all-ones empty word
// included, is sent in full after the register number.
QString ixs(Axis axis, int reg, quint32 value)
{
    return withAxis("IXS", axisText(axis)) + toHex(quint32(reg)) + QLatin1Char(',') +
           toHex(value, 8);
}

// This uses the same hexadecimal register form as ixs; ReadAxisProgram sends it for registers 0 to
// 63 in turn.
QString ixr(Axis axis, int reg)
{
    return withAxis("IXR", axisText(axis)) + toHex(quint32(reg));
}

} // namespace klx::cmd
