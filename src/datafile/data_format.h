#pragma once

#include "core/axis.h"
#include "parameter/param_set.h"
#include "program/program_table.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace klx {

inline constexpr int kMaxDataFields = 19;

// The shortest plain decimal form of a number (up to 15 significant digits, no exponent,
// no grouping): 12.5, 1000, -8388608.
QString plainNumber(double v);

// "# QT850KW-V1.00 Data File   05-Mar-24  14:05".
QString dataFileHeader(const QString &modelName, const QString &firmwareVersion,
                       const QDateTime &when);

// The six lines of an axis block: "# MODE", modes, "# HOME SEARCH", home items,
// "# PARAMETER", parameters (positions in user units of the whole pulses the controller
// receives, halves to even).
QStringList paramBlockLines(const ParamSet &params, Axis axis);

// The cells of a register's row (column 0 the register number), numbers in plain form, the
// positions of ABS and INC as sent; false when the register is empty.
bool ReadProgramRow(const ProgramTable &table, const ParamSet &params, int regNo,
                    QStringList &cells);
// The line of a register, or nothing for an empty register.
std::optional<QString> programLine(const ProgramTable &table, const ParamSet &params, int regNo);

// Every line of a data file.
QStringList dataFileLines(const ParamSet &params, const ProgramTable &table,
                          const QString &modelName, const QString &firmwareVersion,
                          const QDateTime &when);

// Fields of a line split at "/", trimmed, at most 19; a "/" that ends the line starts no
// field.
QStringList SplitFields(const QString &line);
// The same fields as whole numbers (halves to even); nothing for a field that is not a number.
QList<std::optional<qint64>> SplitNumbers(const QString &line);

} // namespace klx
