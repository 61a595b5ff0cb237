#pragma once

#include "core/types.h"

#include <QString>
#include <QStringList>

#include <optional>

// The names the command line and the control channel use for models, faults, inputs and
// errors.
namespace klxsim::tool::names {

std::optional<Model> model(const QString &name);
QString modelName(Model model);
std::optional<Fault> fault(const QString &name);
QString faultName(Fault fault);
QStringList faultNames();
std::optional<AxisInput> axisInput(const QString &name);
QString axisInputName(AxisInput input);
std::optional<Cn3Input> cn3Input(const QString &name);
std::optional<AxisError> axisError(const QString &name);
// "X", "Y" or "XY" (any case).
std::optional<QList<Axis>> axes(const QString &text);

} // namespace klxsim::tool::names
