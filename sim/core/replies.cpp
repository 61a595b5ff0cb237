/*
 * Builds the reply lines of the status and identification queries from the machine's current
 * state. Numbers are formatted as fixed-width hex or decimal fields by the wire helpers. Lines
 * that name an axis start with the keyword, a space and X or Y.
 */
#include "replies.h"

#include "machine.h"
#include "wire.h"

namespace klxsim::replies {

namespace {

QByteArray modelName(Model model)
{
    switch (model) {
    case Model::QT830K:
        return "QT830K";
    case Model::QT830KW:
        return "QT830KW";
    case Model::QT850KW:
        // Any model not matched above also gets the QT850KW name.
        break;
    }
    return "QT850KW";
}

QByteArray axisPrefix(const char *name, int axis)
{
    return QByteArray(name) + ' ' + (axis == 0 ? 'X' : 'Y');
}

} // namespace

QByteArray version(Model model, const QByteArray &firmware)
{
    // Characters 5 to 21 carry the firmware text, 22 the axis code and 24 the USB code.
    QByteArray text = modelName(model) + ' ' + firmware;
    // Pads or cuts the text to exactly 17 characters. "QT850KW Ver1.20" has 15, so two spaces are
    // added.
    text = text.leftJustified(17, ' ', true);
    const char axes = model == Model::QT850KW ? '2' : '1';
    const char usb = model == Model::QT830K ? '0' : '1';
    return QByteArray("VER ") + text + axes + ' ' + usb;
}

QByteArray positions(const Machine &m)
{
    // Casting to quint32 shows a negative counter in two's complement, so -1 becomes FFFFFFFF.
    return "POS " + wire::hex(quint32(m.unit(0).motion.position()), 8) + ',' +
           wire::hex(quint32(m.unit(1).motion.position()), 8);
}

QByteArray speeds(const Machine &m)
{
    return "SPD " + wire::decimalField(m.unit(0).motion.speedPps(), 8) + ',' +
           wire::decimalField(m.unit(1).motion.speedPps(), 8);
}

QByteArray currentRegister(const Machine &m, int axis)
{
    const int reg = m.unit(axis).program.pc();
    return axisPrefix("IDC", axis) + wire::decimalField(reg, 2);
}

QByteArray axisStatus(const Machine &m, int axis)
{
    return axisPrefix("INR", axis) + wire::hex(m.unit(axis).statusWord1(), 4) + ", " +
           wire::hex(m.statusWord2(axis), 4);
}

QByteArray errors(const Machine &m, int axis)
{
    const AxisUnit &u = m.unit(axis);
    // The error bits and the error detail are two hex digits each, with nothing between them.
    return axisPrefix("ERD", axis) + wire::hex(u.errorBits, 2) + wire::hex(u.errorDetail, 2);
}

} // namespace klxsim::replies
