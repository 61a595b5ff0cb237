#pragma once

#include "core/types.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace klxsim::tool {

struct Options
{
    Model model = Model::QT850KW;
    int speed = 9600;
    int turnaroundMs = 2;
    bool pacing = false;
    bool acceleration = false;
    bool ignoreEof = false;
    bool trace = false;
    bool help = false; // only show the usage text
    QString link;      // a symbolic link to the device, for a name that stays the same
    QList<std::pair<Fault, int>> faults;
};

// Reads the command line; on a mistake returns false with the message in error. With
// --help it returns true, sets help and leaves the usage text in error.
bool parseOptions(const QStringList &arguments, Options *options, QString *error);

} // namespace klxsim::tool
