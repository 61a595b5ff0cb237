/*
 * Builds the message shown when a serial device node cannot be opened, by comparing the node's
 * owner, group and mode with the user's account. An Account carries the user's login name and
 * session groups, and lookups for group entries and user names. currentAccount fills these from
 * the system databases, and the one-argument noPermissionMessage stats the node and combines the
 * two. The causes are tried in order: the group may not both read and write; the user is already
 * in the group; the group database lists the user, but the session lacks the group; otherwise the
 * user is not a member.
 */
#include "link/device_access.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <iterator>
#include <vector>

namespace klx {

namespace {

const QString kUdevHint = QStringLiteral(
    "A USB adapter that klx's udev rule does not list yet can be added to it instead: see "
    "\"Serial port access\" in man klx.");

QString groupName(const struct stat &node, const Account &who)
{
    // Falls back to the numeric gid when there is no lookup or the group is unknown.
    const std::optional<GroupEntry> g = who.group ? who.group(node.st_gid) : std::nullopt;
    return g ? g->name : QString::number(node.st_gid);
}

// "rw-rw----" without the execute bits: what the user, the group and others may do.
QString modeText(const struct stat &node)
{
    // The read and write bits for the owner, the group and others, each giving its letter or '-'.
    // Even positions take 'r' and odd ones take 'w' from "rw".
    const mode_t bits[] = {S_IRUSR, S_IWUSR, S_IRGRP, S_IWGRP, S_IROTH, S_IWOTH};
    QString text;
    for (size_t i = 0; i < std::size(bits); ++i)
        text += QLatin1Char((node.st_mode & bits[i]) ? "rw"[i % 2] : '-');
    return text;
}

} // namespace

QString noPermissionMessage(const QString &device, const struct stat &node, const Account &who)
{
    const QString group = groupName(node, who);
    // The group must be able both to read and to write before joining it could help.
    const bool groupMayOpen = (node.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP);
    if (!groupMayOpen) {
        // Falls back to the numeric uid when the owner's name is unknown.
        const QString owner = who.userName ? who.userName(node.st_uid) : QString();
        return QStringLiteral("You may not open %1: only its owner %2 may (%3, group %4).\n%5")
            .arg(device, owner.isEmpty() ? QString::number(node.st_uid) : owner, modeText(node),
                 group, kUdevHint);
    }
    // The session already has the group, yet opening still failed.
    if (who.sessionGroups.contains(uint(node.st_gid))) {
        return QStringLiteral("You may not open %1 (%2, group %3), although you are in group "
                              "%3.\n%4")
            .arg(device, modeText(node), group, kUdevHint);
    }
    const std::optional<GroupEntry> entry = who.group ? who.group(node.st_gid) : std::nullopt;
    // Listed as a member in the database but missing from the session's groups, which means the
    // user joined after logging in.
    if (entry && entry->members.contains(who.user)) {
        return QStringLiteral("You may not open %1 yet: you joined its group %2 after this "
                              "session began. Log out and in again.")
            .arg(device, group);
    }
    return QStringLiteral("You may not open %1: it belongs to group %2, and you are not in "
                          "that group.\nJoin it with: sudo usermod -aG %2 %3\nthen log out and "
                          "in again. %4")
        .arg(device, group, who.user.isEmpty() ? QStringLiteral("$USER") : who.user, kUdevHint);
}

Account currentAccount()
{
    Account a;
    if (const passwd *pw = ::getpwuid(::getuid()))
        a.user = QString::fromLocal8Bit(pw->pw_name);
    // The first call only counts the groups. If the second call returns a different count, no
    // supplementary group is added.
    const int n = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(n > 0 ? size_t(n) : 0);
    if (n > 0 && ::getgroups(n, groups.data()) == n)
        for (gid_t g : groups)
            a.sessionGroups << uint(g);
    // The effective group is added as well, since getgroups need not include it.
    a.sessionGroups << uint(::getegid());
    // The lookups query the databases each time they are called, not when the account is built.
    a.group = [](uint gid) -> std::optional<GroupEntry> {
        const group *g = ::getgrgid(gid_t(gid));
        if (!g)
            return std::nullopt;
        GroupEntry e{QString::fromLocal8Bit(g->gr_name), {}};
        for (char **m = g->gr_mem; m && *m; ++m)
            e.members << QString::fromLocal8Bit(*m);
        return e;
    };
    a.userName = [](uint uid) {
        const passwd *pw = ::getpwuid(uid_t(uid));
        return pw ? QString::fromLocal8Bit(pw->pw_name) : QString();
    };
    return a;
}

QString noPermissionMessage(const QString &device)
{
    struct stat node = {};
    // When the node cannot be stat'ed, only the short message is given.
    if (::stat(device.toLocal8Bit().constData(), &node) != 0)
        return QStringLiteral("You may not open %1.").arg(device);
    return noPermissionMessage(device, node, currentAccount());
}

} // namespace klx
