/*
 * Checks the axis helpers: the letter and index of each axis, reading an axis from its letter, and
 * telling models apart by their name.
 */
#include "core/axis.h"

#include <gtest/gtest.h>

using namespace klx;

namespace {

TEST(Axis, LettersAndIndexes)
{
    EXPECT_EQ(axisText(AxisX), QStringLiteral("X"));
    EXPECT_EQ(axisText(AxisY), QStringLiteral("Y"));
    EXPECT_EQ(axisIndex(AxisX), 0);
    EXPECT_EQ(axisIndex(AxisY), 1);
}

TEST(Axis, OnlyAnUpperCaseXReadsAsX)
{
    EXPECT_EQ(axisFromText(QStringLiteral("X")), AxisX);
    // Any text other than exactly "X" maps to Y, including lower case, leading blanks, empty text
    // and longer text.
    for (const char *other : {"Y", "x", "", "XY", "All", " X"})
        EXPECT_EQ(axisFromText(QString::fromUtf8(other)), AxisY) << other;
}

struct ModelCase
{
    const char *name;
    bool twoAxis;
    bool oneAxis;
};

class Model : public testing::TestWithParam<ModelCase>
{};

TEST_P(Model, IsToldByTheFirstFiveCharacters)
{
    const ModelCase c = GetParam();
    const QString name = QString::fromUtf8(c.name);
    EXPECT_EQ(isTwoAxisModel(name), c.twoAxis) << c.name;
    EXPECT_EQ(isOneAxisModel(name), c.oneAxis) << c.name;
    // Only the first five characters decide: "QT850" counts as two-axis, "QT85" as neither, and
    // case matters, as "qt850KW" shows.
    EXPECT_EQ(modelPrefix(name), name.left(5));
}

INSTANTIATE_TEST_SUITE_P(
    Names, Model,
    testing::Values(ModelCase{"QT850KW", true, false}, ModelCase{"QT830K", false, true},
                    ModelCase{"QT830KW", false, true}, ModelCase{"QT850", true, false},
                    ModelCase{"QT85", false, false}, ModelCase{"qt850KW", false, false},
                    ModelCase{"", false, false}));

} // namespace
