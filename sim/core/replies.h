#pragma once

#include "types.h"

#include <QByteArray>

namespace klxsim {

class Machine;

// The reply lines of the status and identification queries, without CR.
namespace replies {

QByteArray version(Model model);
QByteArray positions(const Machine &m);
QByteArray speeds(const Machine &m);
QByteArray currentRegister(const Machine &m, int axis);
QByteArray axisStatus(const Machine &m, int axis);
QByteArray errors(const Machine &m, int axis);

} // namespace replies
} // namespace klxsim
