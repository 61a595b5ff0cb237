/*
 * Resolves each port number through a per-run override map first and the settings store second,
 * and builds lookup, adoption and display on that one resolver. numberOf and adopt scan numbers
 * through device(), so a run device also shadows the stored path when matching. setRunDevice
 * stores nothing, while assign and adopt persist.
 */
#include "link/port_table.h"

#include "core/settings.h"

#include <QFileInfo>

namespace klx {

PortTable::PortTable(Settings &settings) : settings_(settings) {}

QString PortTable::itemName(int n)
{
    // Stored settings keys are these item names, so changing the text here changes which stored
    // entry each number reads.
    return n == kUsb ? QStringLiteral("USB") : QStringLiteral("COM%1").arg(n);
}

QString PortTable::device(int n) const
{
    if (!validNumber(n))
        return {};
    const auto run = run_.constFind(n);
    if (run != run_.constEnd())
        return *run;
    return settings_.get(kSection, key(n));
}

void PortTable::assign(int n, const QString &path)
{
    if (validNumber(n))
        settings_.save(kSection, key(n), path);
}

void PortTable::unassign(int n)
{
    if (validNumber(n))
        settings_.remove(kSection, key(n));
}

void PortTable::setRunDevice(int n, const QString &path)
{
    if (validNumber(n))
        run_.insert(n, path);
}

static bool sameDevice(const QString &a, const QString &b)
{
    // An empty path never matches, so an unassigned number cannot match an empty query.
    if (a.isEmpty() || b.isEmpty())
        return false;
    if (a == b)
        return true;
    // Canonical paths let a by-id link match the node it resolves to; a missing file gives an
    // empty canonical path, hence the check, which keeps two absent paths from comparing equal.
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

int PortTable::numberOf(const QString &path) const
{
    for (int n = kFirstCom; n <= kUsb; ++n) {
        if (sameDevice(device(n), path))
            return n;
    }
    return 0;
}

int PortTable::adopt(const QString &stableName)
{
    // A result of 0 means none and tests false here, since valid numbers start at 1; adoption then
    // fills only COM1..COM16, never USB.
    if (const int known = numberOf(stableName))
        return known;
    for (int n = kFirstCom; n <= kLastCom; ++n) {
        if (device(n).isEmpty()) {
            assign(n, stableName);
            return n;
        }
    }
    return 0;
}

int PortTable::numberOfNode(const QString &node) const
{
    return nodes_.value(node, 0);
}

QMap<int, QString> PortTable::assignments() const
{
    QMap<int, QString> all;
    for (int n = kFirstCom; n <= kUsb; ++n) {
        const QString d = device(n);
        if (!d.isEmpty())
            all.insert(n, d);
    }
    return all;
}

QString PortTable::deviceText(int n) const
{
    const QString d = device(n);
    const QString node = d.isEmpty() ? QString() : QFileInfo(d).canonicalFilePath();
    if (node.isEmpty() || node == d)
        return d;
    return QStringLiteral("%1 (%2)").arg(d, node);
}

} // namespace klx
