#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

namespace klxsim::tool {

// The device end of a pseudo-terminal: the host opens the slave path like a serial port;
// the simulator reads and writes the master and reads the host's line speed from it.
class PtyEndpoint : public QObject
{
    Q_OBJECT
public:
    explicit PtyEndpoint(QObject *parent = nullptr);
    ~PtyEndpoint() override;

    bool open(QString *error);
    QString slavePath() const { return slavePath_; }
    bool isOpen() const { return master_ >= 0; }
    // The speed the host set on its end, in bit/s (0 when unknown).
    int hostBaud() const;
    void write(const QByteArray &bytes);
    // Unplug: the master closes and the host's port sees the device vanish.
    void close();

signals:
    void received(const QByteArray &bytes, int hostBaud);

private:
    void readMaster();

    int master_ = -1;
    int slave_ = -1; // kept open so that the master never reports a hang-up
    QString slavePath_;
    QSocketNotifier *notifier_ = nullptr;
};

} // namespace klxsim::tool
