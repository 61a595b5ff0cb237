#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include <sys/stat.h>

namespace klx {

struct GroupEntry
{
    QString name;
    QStringList members; // as the group database lists them
};

// The user as far as opening a device node goes, and the account databases: the real ones
// for the running program, a table in tests.
struct Account
{
    QString user;              // login name
    QList<uint> sessionGroups; // the groups this program runs with
    std::function<std::optional<GroupEntry>(uint gid)> group;
    std::function<QString(uint uid)> userName;
};

Account currentAccount();

// Why the user may not open `device` and how to fix it, from the node's owner, group and
// mode: join the device's real group (dialout, uucp, ...), log in again after joining, or
// let klx's udev rule give access to a USB adapter it does not list yet.
QString noPermissionMessage(const QString &device, const struct stat &node, const Account &who);
// The same for the device as it is now and the running program.
QString noPermissionMessage(const QString &device);

} // namespace klx
