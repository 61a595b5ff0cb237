/*
 * Pins the version text reported by appVersionText to its three-part form.
 */
#include "core/app_info.h"

#include <gtest/gtest.h>

TEST(AppInfo, VersionTextIsMajorMinorRevision)
{
    EXPECT_EQ(klx::appVersionText(), QStringLiteral("1.0.3"));
}
