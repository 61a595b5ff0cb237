/*
 * Parses one command line against the machine and returns whether it was understood, the reply
 * bytes and any requested line speed. execute() takes a three-character keyword, then arguments
 * after exactly one space. It offers them to the query, motion, program and setup handlers in
 * turn, and the first that understands wins. Register reads and writes are tried last. Each
 * handler touches the machine only after its whole argument has validated, so a rejected line
 * leaves the machine as it was. Axis arguments must be exactly X, Y or XY.
 */
#include "interpreter.h"

#include "machine.h"
#include "replies.h"
#include "wire.h"

namespace klxsim {

namespace {

using Result = Interpreter::Result;

Result done(QByteArray reply = {})
{
    // Understood, and a line speed of 0 means no speed change.
    return {true, std::move(reply), 0};
}

const Result kNotUnderstood{};

constexpr std::array<int, 5> kLineSpeeds = {9600, 19200, 38400, 57600, 115200};

} // namespace

Result Interpreter::execute(QByteArrayView line)
{
    // Lines shorter than three characters keep their whole text as the keyword and match nothing.
    // A fourth character must be a space with text after it, so "POS " with a trailing space is
    // rejected.
    const QByteArrayView keyword = line.first(qMin<qsizetype>(3, line.size()));
    QByteArrayView args;
    if (line.size() > 3) {
        if (line[3] != ' ' || line.size() == 4)
            return kNotUnderstood;
        args = line.sliced(4);
    }
    // The order settles overlapping keywords: SPD with no arguments is the speed query here, while
    // SPD with arguments falls through to motion.
    for (auto handler :
         {&Interpreter::query, &Interpreter::motion, &Interpreter::program, &Interpreter::setup}) {
        const Result r = (this->*handler)(keyword, args);
        if (r.understood)
            return r;
    }
    if (keyword == "IXS" || keyword == "IHS")
        return writeRegister(args, keyword == "IXS", line);
    if (keyword == "IXR" || keyword == "IHR")
        return readRegister(args, keyword == "IXR");
    return kNotUnderstood;
}

Result Interpreter::query(QByteArrayView keyword, Args args)
{
    if (args.isEmpty()) {
        if (keyword == "VER")
            return done(replies::version(m_.model(), m_.firmwareText()));
        if (keyword == "POS")
            return done(replies::positions(m_));
        if (keyword == "SPD")
            return done(replies::speeds(m_));
        return kNotUnderstood;
    }
    // Per-axis queries take exactly X or Y; XY is rejected.
    const std::optional<int> axis = oneAxis(args);
    if (!axis)
        return kNotUnderstood;
    if (keyword == "IDC")
        return done(replies::currentRegister(m_, *axis));
    if (keyword == "INR")
        return done(replies::axisStatus(m_, *axis));
    if (keyword == "ERD")
        return done(replies::errors(m_, *axis));
    return kNotUnderstood;
}

Result Interpreter::motion(QByteArrayView keyword, Args args)
{
    if (keyword == "JOG")
        return jog(args);
    if (keyword == "PIC")
        return twoFields(args, false);
    if (keyword == "SPD" && !args.isEmpty())
        return twoFields(args, true);
    if (keyword == "STO")
        return forAxes(args, &Machine::stopAxis);
    if (keyword == "CLL")
        return forAxes(args, &Machine::clearPosition);
    // RST takes no arguments, so "RST X" is rejected.
    if (keyword == "RST" && args.isEmpty()) {
        m_.reset();
        return done();
    }
    if (keyword == "HOM") {
        const std::optional<QList<int>> list = axes(args);
        if (!list)
            return kNotUnderstood;
        for (int a : *list)
            m_.homeStart(a, false);
        return done();
    }
    if (keyword == "OGE")
        return forAxes(args, &Machine::homeStop);
    return kNotUnderstood;
}

Result Interpreter::program(QByteArrayView keyword, Args args)
{
    if (keyword == "PRG" || keyword == "PST")
        return programFrom(args, keyword == "PST");
    if (keyword == "PRS")
        return forAxes(args, &Machine::programResume);
    if (keyword == "PSP")
        return forAxes(args, &Machine::programPause);
    if (keyword == "EDP")
        return forAxes(args, &Machine::programEnd);
    return kNotUnderstood;
}

Result Interpreter::setup(QByteArrayView keyword, Args args)
{
    if (keyword == "OUT") {
        const std::optional<quint32> bits = wire::parseHexExact(args, 4);
        if (!bits)
            return kNotUnderstood;
        m_.setHostOutputs(quint16(*bits));
        return done();
    }
    if (keyword == "SET") {
        const std::optional<int> axis = oneAxis(args);
        if (!axis)
            return kNotUnderstood;
        m_.commit(*axis);
        return done();
    }
    if (keyword == "SCI")
        return changeSpeed(args);
    return kNotUnderstood;
}

// "JOG X", "JOG -Y", "JOG X-Y": a sign and a letter per axis, X first.
Result Interpreter::jog(Args args)
{
    QList<std::pair<int, int>> drives;
    qsizetype i = 0;
    while (i < args.size()) {
        // For "X-Y", X is driven forward and Y backward. "Y X" fails at the space, and "YX" or
        // "XX" fail because each axis letter must come after the one before it.
        const int dir = args[i] == '-' ? -1 : 1;
        if (dir < 0)
            ++i;
        if (i >= args.size() || (args[i] != 'X' && args[i] != 'Y'))
            return kNotUnderstood;
        const int axis = args[i] == 'X' ? 0 : 1;
        if (!drives.isEmpty() && drives.last().first >= axis)
            return kNotUnderstood;
        drives.append({axis, dir});
        ++i;
    }
    if (drives.isEmpty())
        return kNotUnderstood;
    for (const auto &[axis, dir] : drives)
        m_.jog(axis, dir);
    return done();
}

// "PIC x,y" and "SPD x,y": an empty field leaves its axis alone; a single field is X.
Result Interpreter::twoFields(Args args, bool speeds)
{
    // "100," sets only X, ",200" only Y and "300" only X; "," alone gives no values and is
    // rejected. Any speed outside 1-65535 rejects the whole line.
    const qsizetype comma = args.indexOf(',');
    const QByteArrayView fields[2] = {comma < 0 ? args : args.first(comma),
                                      comma < 0 ? QByteArrayView() : args.sliced(comma + 1)};
    std::optional<qint64> values[2];
    for (int a = 0; a < kAxisCount; ++a) {
        if (fields[a].isEmpty())
            continue;
        values[a] = wire::parseDecimal(fields[a]);
        if (!values[a] || (speeds && (*values[a] < 1 || *values[a] > 65535)))
            return kNotUnderstood;
    }
    if (!values[0] && !values[1])
        return kNotUnderstood;
    for (int a = 0; a < kAxisCount; ++a) {
        if (!values[a])
            continue;
        if (speeds)
            m_.setManualSpeed(a, int(*values[a]));
        else
            m_.presetMove(a, *values[a]);
    }
    return done();
}

Result Interpreter::forAxes(Args args, void (Machine::*op)(int))
{
    const std::optional<QList<int>> list = axes(args);
    if (!list)
        return kNotUnderstood;
    for (int a : *list)
        (m_.*op)(a);
    return done();
}

// "PRG X05", "PST XY12".
Result Interpreter::programFrom(Args args, bool step)
{
    // The last two characters are a decimal register 00-63, and everything before them names the
    // axes, so "PRG XY12" acts on register 12 of both axes.
    if (args.size() < 3)
        return kNotUnderstood;
    const std::optional<QList<int>> list = axes(args.first(args.size() - 2));
    const QByteArrayView regText = args.last(2);
    if (!list || regText[0] < '0' || regText[0] > '9' || regText[1] < '0' || regText[1] > '9')
        return kNotUnderstood;
    const int reg = (regText[0] - '0') * 10 + (regText[1] - '0');
    if (reg > 63)
        return kNotUnderstood;
    for (int a : *list) {
        if (step)
            m_.programStep(a, reg);
        else
            m_.programRun(a, reg, false);
    }
    return done();
}

// "IXS X5,C5000010" (32-bit) and "IHS XE6,000A" (16-bit); the acknowledgement echoes it.
Result Interpreter::writeRegister(Args args, bool wide, QByteArrayView line)
{
    const qsizetype comma = args.indexOf(',');
    // comma < 2 rejects both a missing comma (-1) and a comma with no register digits before it.
    if (comma < 2)
        return kNotUnderstood;
    const std::optional<int> axis = oneAxis(args.first(1));
    const QByteArrayView regText = args.sliced(1, comma - 1);
    const std::optional<quint32> reg = wire::parseHex(regText, 2);
    const std::optional<quint32> value = wire::parseHexExact(args.sliced(comma + 1), wide ? 8 : 4);
    // A register given with a leading zero, such as X05, is refused; a lone "0" passes because the
    // check needs at least two characters.
    const bool padded = regText.size() > 1 && regText[0] == '0';
    if (!axis || !reg || !value || padded)
        return kNotUnderstood;
    RegisterFile &regs = m_.registers(*axis);
    if (wide ? !RegisterFile::exists32(int(*reg)) : !RegisterFile::exists16(int(*reg)))
        return kNotUnderstood;
    if (wide)
        regs.write32(int(*reg), *value);
    else
        regs.write16(int(*reg), quint16(*value));
    // The acknowledgement is the received line itself.
    return done(line.toByteArray());
}

// "IXR X3F" answers "IXR X3F,FFFFFFFF"; "IHR XE6" answers "IHR XE6,000A".
Result Interpreter::readRegister(Args args, bool wide)
{
    if (args.size() < 2)
        return kNotUnderstood;
    const std::optional<int> axis = oneAxis(args.first(1));
    const QByteArrayView regText = args.sliced(1);
    const std::optional<quint32> reg = wire::parseHex(regText, 2);
    if (!axis || !reg || (regText.size() > 1 && regText[0] == '0'))
        return kNotUnderstood;
    const RegisterFile &regs = m_.registers(*axis);
    if (wide ? !RegisterFile::exists32(int(*reg)) : !RegisterFile::exists16(int(*reg)))
        return kNotUnderstood;
    const QByteArray value =
        wide ? wire::hex(regs.read32(int(*reg)), 8) : wire::hex(regs.read16(int(*reg)), 4);
    // The reply repeats the argument text as received, then a comma and the value in fixed-width
    // hex.
    return done(QByteArray(wide ? "IXR " : "IHR ") + args.toByteArray() + ',' + value);
}

// "SCI 38400,8,1,0": only 8 data bits, 1 stop bit and no parity are supported.
Result Interpreter::changeSpeed(Args args)
{
    const qsizetype comma = args.indexOf(',');
    // Everything from the comma on must match exactly, and the speed must be one of kLineSpeeds.
    if (comma < 0 || args.sliced(comma) != ",8,1,0")
        return kNotUnderstood;
    const std::optional<qint64> speed = wire::parseDecimal(args.first(comma));
    if (!speed || std::find(kLineSpeeds.begin(), kLineSpeeds.end(), *speed) == kLineSpeeds.end())
        return kNotUnderstood;
    Result r = done();
    // Only the speed is reported here; Controller applies it after queueing the acknowledgement.
    r.lineSpeed = int(*speed);
    return r;
}

std::optional<QList<int>> Interpreter::axes(Args text) const
{
    if (text == "X")
        return QList<int>{0};
    if (text == "Y")
        return QList<int>{1};
    if (text == "XY")
        return QList<int>{0, 1};
    return std::nullopt;
}

std::optional<int> Interpreter::oneAxis(Args text) const
{
    if (text == "X")
        return 0;
    if (text == "Y")
        return 1;
    return std::nullopt;
}

} // namespace klxsim
