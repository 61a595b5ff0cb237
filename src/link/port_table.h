#pragma once

#include <QHash>
#include <QMap>
#include <QString>

namespace klx {

class Settings;

// Maps the Option menu's port numbers to device paths, persistently: COM1..COM16 are 1..16
// and "USB" is 17. A USB adapter is stored under its /dev/serial/by-id name where it has one,
// so it keeps its number across replugs and reboots; a newly seen device takes the lowest
// free number; any path can be assigned to a number by hand. The table lives in the settings
// store (section "Ports"). A run device (--device) names the device of one number for this
// run only.
class PortTable
{
public:
    static constexpr int kFirstCom = 1;
    static constexpr int kLastCom = 16;
    static constexpr int kUsb = 17;
    static inline const QString kSection = QStringLiteral("Ports");

    explicit PortTable(Settings &settings);

    static bool validNumber(int n) { return n >= kFirstCom && n <= kUsb; }
    // "COM5" for 5, "USB" for 17.
    static QString itemName(int n);

    // The device of number n (the run device first); empty when none.
    QString device(int n) const;
    void assign(int n, const QString &path);
    void unassign(int n);
    void setRunDevice(int n, const QString &path);
    // The number whose device is `path` (or resolves to the same file); 0 when none.
    int numberOf(const QString &path) const;
    // The number of `stableName` (a by-id name, or the node itself); a new device takes the
    // lowest free number of COM1..COM16 and is stored. 0 when all sixteen are taken.
    int adopt(const QString &stableName);
    // Remembers which number a device node stands for, so its removal can be mapped after
    // its by-id link has gone.
    void noteNode(const QString &node, int n) { nodes_.insert(node, n); }
    int numberOfNode(const QString &node) const;
    // Every number with a device, for the user to see which device each number is.
    QMap<int, QString> assignments() const;
    // The device of number n as the user sees it: its path, and the node a link (such as a
    // /dev/serial/by-id name) leads to: "/dev/serial/by-id/usb-FTDI... (/dev/ttyUSB0)".
    QString deviceText(int n) const;

private:
    static QString key(int n) { return itemName(n); }
    Settings &settings_;
    QMap<int, QString> run_;
    QHash<QString, int> nodes_;
};

} // namespace klx
