#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace klxctl {

// One controller of a --devices list.
struct FleetEntry
{
    QString name; // also the data file's name: DIR/NAME.qtd
    QString device;
};

// Reads a --devices list: one "NAME DEVICE" a line, separated by white space; "#" starts a
// comment. On a mistake returns nothing and sets `error` (naming the line).
std::optional<QList<FleetEntry>> readFleetList(const QString &fileName, QString &error);
// The same for the list's text; `fileName` only names it in the error.
std::optional<QList<FleetEntry>> parseFleetList(const QByteArray &text, const QString &fileName,
                                                QString &error);

} // namespace klxctl
