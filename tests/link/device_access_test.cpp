// The message for a serial device the user may not open names the device's real group, read
// from the node, and the fix that applies to this user.
#include "link/device_access.h"

#include "support/qt_print.h"

#include <gtest/gtest.h>

using namespace klx;

namespace {

constexpr uint kDialout = 20;
constexpr uint kUucp = 14;
constexpr uint kUsers = 100;

// Builds a test account. Its group lookup knows dialout, uucp and root by id and returns no entry
// for any other id, kUsers included. dialoutMembers models a user who has been added to the group
// file while the session groups still lack that group. userName resolves only uid 0.
Account alice(QList<uint> sessionGroups, QStringList dialoutMembers = {})
{
    Account a;
    a.user = QStringLiteral("alice");
    a.sessionGroups = sessionGroups;
    a.group = [dialoutMembers](uint gid) -> std::optional<GroupEntry> {
        if (gid == kDialout)
            return GroupEntry{QStringLiteral("dialout"), dialoutMembers};
        if (gid == kUucp)
            return GroupEntry{QStringLiteral("uucp"), {}};
        if (gid == 0)
            return GroupEntry{QStringLiteral("root"), {}};
        return std::nullopt;
    };
    a.userName = [](uint uid) { return uid == 0 ? QStringLiteral("root") : QString(); };
    return a;
}

// Makes a character-device stat owned by uid 0, with the given group and permission bits, for
// noPermissionMessage to read.
struct stat node(uint gid, mode_t mode)
{
    struct stat st = {};
    st.st_uid = 0;
    st.st_gid = gid_t(gid);
    st.st_mode = S_IFCHR | mode;
    return st;
}

TEST(DeviceAccess, MessageNamesTheDevicesGroupAndTheFix)
{
    // said holds fragments that must appear in the message; notSaid holds fragments that must not,
    // so that a fix meant for another case cannot slip in.
    struct Case
    {
        const char *name;
        struct stat node;
        Account who;
        QStringList said;    // parts of the message
        QStringList notSaid; // fixes that do not apply
    };
    // The cases cover a missing group membership, a node owned by another group, membership gained
    // after login, a mode that shuts the group out (0600), membership that still does not grant
    // access, and a group id with no name (4242), for which the number stands in the usermod
    // command.
    const Case cases[] = {
        {"not in the group (Debian)",
         node(kDialout, 0660),
         alice({kUsers}),
         {"/dev/ttyUSB0", "group dialout", "sudo usermod -aG dialout alice", "log out",
          "udev rule"},
         {"uucp"}},
        {"the group of another distribution",
         node(kUucp, 0660),
         alice({kUsers}),
         {"group uucp", "sudo usermod -aG uucp alice"},
         {"dialout"}},
        {"joined after logging in",
         node(kDialout, 0660),
         alice({kUsers}, {"bob", "alice"}),
         {"joined its group dialout", "Log out and in again"},
         {"usermod"}},
        {"the group may not open it",
         node(0, 0600),
         alice({kUsers}),
         {"only its owner root", "rw----", "udev rule"},
         {"usermod"}},
        {"in the group and still refused",
         node(kDialout, 0660),
         alice({kUsers, kDialout}),
         {"although you are in group dialout", "udev rule"},
         {"usermod"}},
        {"a group without a name",
         node(4242, 0660),
         alice({kUsers}),
         {"group 4242", "sudo usermod -aG 4242 alice"},
         {}},
    };
    // On failure, each check prints the case name, the fragment and the whole message.
    for (const Case &c : cases) {
        const QString text = noPermissionMessage(QStringLiteral("/dev/ttyUSB0"), c.node, c.who);
        for (const QString &part : c.said)
            EXPECT_TRUE(text.contains(part)) << c.name << ": " << part.toStdString() << "\n"
                                             << text.toStdString();
        for (const QString &part : c.notSaid)
            EXPECT_FALSE(text.contains(part)) << c.name << ": " << part.toStdString() << "\n"
                                              << text.toStdString();
    }
}

// The real account: the running program's user and groups come from the system.
TEST(DeviceAccess, CurrentAccountReadsTheSystemDatabases)
{
    // Reads the real machine's databases. The test assumes that the user has a name and groups,
    // and that both gid 0 and uid 0 resolve to root.
    const Account me = currentAccount();
    EXPECT_FALSE(me.user.isEmpty());
    EXPECT_FALSE(me.sessionGroups.isEmpty());
    ASSERT_TRUE(me.group);
    const std::optional<GroupEntry> root = me.group(0);
    ASSERT_TRUE(root.has_value());
    EXPECT_EQ(root->name, QStringLiteral("root"));
    EXPECT_EQ(me.userName(0), QStringLiteral("root"));
}

} // namespace
