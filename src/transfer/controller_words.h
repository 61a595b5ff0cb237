#pragma once

#include "core/axis.h"
#include "parameter/param_registers.h"
#include "program/register_word.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

namespace klx {

// The words an upload read from the controller, as they came, before they were decoded into
// the tables: the program registers and the parameter block of each axis it read.
struct ControllerWords
{
    std::array<std::optional<std::array<quint32, kRegisterCount>>, 2> program;
    std::array<std::optional<ParamRegisterTexts>, 2> params;
};

// A register whose word read from the controller differs from the word the tables would
// download into it: program register 0..63, or the parameter register (16-bit E4..FE, the
// positions as 32-bit 79..7B) with the bits a download writes.
struct WordMismatch
{
    Axis axis = AxisX;
    bool parameter = false;
    int reg = 0;
    quint32 controller = 0;
    std::optional<quint32> written; // nothing: the download cannot write the value at all
};

// Every register of `read` that the tables would download as another word. Compared with
// the tables the upload filled, these are the words the tables cannot hold; with a data
// file's tables, what downloading the file would change.
QList<WordMismatch> compareWords(const ControllerWords &read, const ParamSet &params,
                                 const ProgramTable &program);

// "X REG 5" or "X parameter register E8".
QString registerName(const WordMismatch &m);
// A word as the register holds it: 8 hexadecimal digits, 4 for a 16-bit parameter register.
QString wordText(const WordMismatch &m, quint32 word);
// "X REG 5 holds C5000040; a download writes C5000000".
QString describeMismatch(const WordMismatch &m);

// The warning after an upload whose tables cannot hold every word: the first few words
// named, then how many more.
QString unkeptWordsWarning(const QList<WordMismatch> &unkept);

} // namespace klx
