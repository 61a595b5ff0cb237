// Every test run gets its own settings store and runtime folder, so no test can
// read or write the user's settings or follow a saved port to a real device.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#ifdef KLX_TEST_GUI
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char **argv)
{
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/klx-test-XXXXXX"));
    if (!home.isValid())
        return 2;
    QDir(home.path()).mkpath(QStringLiteral("config"));
    QDir(home.path()).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(home.path() + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", (home.path() + QStringLiteral("/runtime")).toLocal8Bit());
    qputenv("KLX_TEST_HOME", home.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("KLX_BINARY_DIR"))
        qputenv("KLX_BINARY_DIR", KLX_TEST_BINARY_DIR);
    if (qEnvironmentVariableIsEmpty("KLX_SOURCE_DIR"))
        qputenv("KLX_SOURCE_DIR", KLX_TEST_SOURCE_DIR);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
