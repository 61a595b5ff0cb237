#pragma once

#include <QString>

namespace klxctl {

// Why a data file cannot be written at `fileName`, checked before anything is read from the
// controller; empty when it can (as far as can be told without writing).
QString writeProblem(const QString &fileName);

// "cannot write FILE: REASON", naming the file once even when the reason already names it.
QString cannotWrite(const QString &fileName, const QString &reason);

// "cannot read FILE: REASON", likewise.
QString cannotRead(const QString &fileName, const QString &reason);

} // namespace klxctl
