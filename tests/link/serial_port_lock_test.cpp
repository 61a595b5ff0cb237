// The port lock of a serial device: two openers of one device conflict whatever path they
// name it by (the device itself or a symbolic link to it).
#include "link/serial_port.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <climits>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace klx;

namespace {

const QString kSettings = QStringLiteral("9600,n,8,1");

class SerialPortLock : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char name[PATH_MAX] = {};
        ASSERT_EQ(::openpty(&master_, &slave_, name, nullptr, nullptr), 0);
        device = QString::fromLocal8Bit(name);
        link = dir.filePath(QStringLiteral("controller"));
        ASSERT_TRUE(QFile::link(device, link));
    }

    void TearDown() override
    {
        for (int fd : {master_, slave_}) {
            if (fd >= 0)
                ::close(fd);
        }
    }

    // The first opener's exclusive mode keeps out only those who are not root; root passes
    // it, and then the lock file alone keeps a second opener out. Clearing the mode here
    // makes the test see what root would, whoever runs it.
    void letRootlessOpenersPast() const { ::ioctl(slave_, TIOCNXCL); }

    QTemporaryDir dir;
    QString device;
    QString link;

private:
    int master_ = -1;
    int slave_ = -1;
};

TEST_F(SerialPortLock, ASecondOpenerIsRefusedWhicheverPathEachNames)
{
    struct Case
    {
        const char *name;
        QString first;
        QString second;
    };
    const QList<Case> cases{
        {"device, then a link to it", device, link},
        {"link, then the device", link, device},
        {"link, then the same link", link, link},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SerialPort first;
        ASSERT_TRUE(first.open(c.first, kSettings).ok());
        letRootlessOpenersPast();
        SerialPort second;
        const PortError e = second.open(c.second, kSettings);
        EXPECT_EQ(e.failure, OpenFailure::AlreadyOpen) << e.description.toStdString();
        EXPECT_FALSE(second.isOpen());
        first.close();
        // Closed, the device is free again, by either name.
        const PortError again = second.open(c.second, kSettings);
        EXPECT_TRUE(again.ok()) << again.description.toStdString();
    }
}

} // namespace
