#pragma once

#include "types.h"

#include <QByteArray>

namespace klxsim {

class Machine;

inline constexpr char kFirmwareText[] = "Ver1.20";

// The reply lines of the status and identification queries, without CR.
namespace replies {

// The firmware text fills the firmware field after the model (cut to fit it).
QByteArray version(Model model, const QByteArray &firmware = kFirmwareText);
QByteArray positions(const Machine &m);
QByteArray speeds(const Machine &m);
QByteArray currentRegister(const Machine &m, int axis);
QByteArray axisStatus(const Machine &m, int axis);
QByteArray errors(const Machine &m, int axis);

} // namespace replies
} // namespace klxsim
