#pragma once

#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

namespace klx {

enum class StatusKind
{
    Speeds,     // "SPD": both axes
    Positions,  // "POS": both axes
    Register,   // "IDC": the register an axis runs
    Errors,     // "ERD": error bits and detail of an axis
    AxisStatus, // "INR": drive, inputs, outputs, CN3 inputs and reports of an axis
};

// One status reply, decoded. Values that did not convert are empty, as the reply still
// counts as an answer to its poll step.
struct StatusReport
{
    StatusKind kind = StatusKind::Speeds;
    // The axis letter of IDC, ERD and INR ("X", "Y" or whatever came), and its index when
    // it is X (0) or Y (1).
    QString axisText;
    std::optional<int> axis;
    // SPD and POS: both values or none.
    std::optional<std::array<qint64, 2>> speeds;
    std::optional<std::array<qint32, 2>> positions; // pulses
    std::optional<int> reg;                         // IDC
    quint32 errorBits = 0;                          // ERD: 0 when none or unreadable
    quint32 errorDetail = 0;
    bool errorsRead = false; // the error bits converted
    quint32 statusWord = 0;  // INR word 1: drive, pause, inputs, outputs (0 when unreadable)
    quint32 reportWord = 0;  // INR word 2: CN3 inputs, program and home reports
    bool statusRead = false; // word 1 converted
};

// Decodes "SPD", "POS", "IDC", "ERD" and "INR" lines; nothing for other lines and for SPD
// and POS lines too short to hold both values.
std::optional<StatusReport> decodeStatusReply(const QString &line);

// Characters `from` (counted from 1) to `from + count - 1` of a reply line.
inline QString field(const QString &line, int from, int count)
{
    return line.mid(from - 1, count);
}

std::optional<quint32> hexField(const QString &line, int from, int count);

// With level 0 true when the masked bits are not all set; otherwise when any is set.
bool BitActive(quint32 value, int level, quint32 mask);

// The highest error bit set (0..7); nothing when no bit is set.
std::optional<int> highestErrorBit(quint32 bits);

} // namespace klx
