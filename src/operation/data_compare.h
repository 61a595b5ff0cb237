#pragma once

#include "core/axis.h"
#include "parameter/param_set.h"
#include "program/program_table.h"
#include "transfer/controller_words.h"

#include <QList>
#include <QString>

namespace klx {

// One value that differs between a data file and the controller.
struct Difference
{
    Axis axis = AxisX;
    QString item; // "Jog Speed 1", "mode Limit Active Level", "register 5 Data"
    QString fileValue;
    QString controllerValue;
    int reg = -1;      // the program register the item belongs to
    bool word = false; // a whole register word the controller's tables cannot hold
};

// What to compare: the parts and axes a transfer covers.
struct CompareScope
{
    bool parameters = true;
    bool programs = true;
    QList<Axis> axes;
};

// The parameters and programs of one side: the data file's or the controller's.
struct DataSide
{
    const ParamSet &params;
    const ProgramTable &program;
};

// Every difference, compared in the data file's own number form, so a file written from the
// controller compares equal to it. Axis by axis: modes, home search, parameters, registers.
QList<Difference> compareData(const DataSide &file, const DataSide &controller,
                              const CompareScope &scope);

// compareData, and where the controller holds words its own tables cannot hold (`words` as
// read, `controller` the tables they were decoded into), those registers compared word by
// word: the word the file would write against the controller's. So a file never compares
// equal to a controller that downloading it would change.
QList<Difference> compareWithWords(const DataSide &file, const DataSide &controller,
                                   const ControllerWords &words, const CompareScope &scope);

// "X  Jog Speed 1: file 100, controller 1500".
QString describe(const Difference &d);

} // namespace klx
