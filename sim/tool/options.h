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
    bool help = false;    // only show the usage text
    bool version = false; // only show the version
    QString link;         // a symbolic link to the device, for a name that stays the same
    QList<std::pair<Fault, int>> faults;
};

// Reads the command line (the program name first); on a mistake returns false with the
// message in error. With --help or --version it returns true and sets help or version.
bool parseOptions(const QStringList &arguments, Options *options, QString *error);
// The help text, generated from the parser (it also makes the manual page).
QString usageText();

} // namespace klxsim::tool
