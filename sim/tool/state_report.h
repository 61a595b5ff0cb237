#pragma once

#include <QString>
#include <QStringList>

namespace klxsim {
class Controller;
}

namespace klxsim::tool {

// Lines that show the controller's state to the person at the control channel.
QStringList stateReport(const Controller &ctl, const QString &device);

} // namespace klxsim::tool
