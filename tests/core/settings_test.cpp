/*
 * Checks that a value saved under a group and key is read back by a second Settings on the same
 * ini file. It also checks that keys lists that group's keys, and that a group never written
 * returns the given default.
 */
#include "core/settings.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace klx;

namespace {

TEST(SettingsStore, ValuesSurviveANewStoreOnTheSameFile)
{
    QTemporaryDir dir;
    Settings settings(dir.filePath(QStringLiteral("klx.ini")));
    settings.save(QStringLiteral("QT850\\MainData"), QStringLiteral("JogMode"),
                  QStringLiteral("1"));
    Settings again(settings.fileName());
    EXPECT_EQ(again.get(QStringLiteral("QT850\\MainData"), QStringLiteral("JogMode")),
              QStringLiteral("1"));
    EXPECT_EQ(again.keys(QStringLiteral("QT850\\MainData")), QStringList{"JogMode"});
    EXPECT_EQ(again.get(QStringLiteral("QT830\\MainData"), QStringLiteral("JogMode"),
                        QStringLiteral("2")),
              QStringLiteral("2"));
}

} // namespace
