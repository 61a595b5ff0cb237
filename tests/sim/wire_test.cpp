// The answers on the wire: layouts of every query reply, speed matching and "SCI".
#include "sim_fixture.h"

#include <gtest/gtest.h>

using namespace klxsim;

TEST(SimWire, VersionCarriesAxisAndUsbCodes)
{
    struct Case
    {
        Model model;
        char axis;
        char usb;
    };
    for (const Case c : {Case{Model::QT850KW, '2', '1'}, Case{Model::QT830K, '1', '0'},
                         Case{Model::QT830KW, '1', '1'}}) {
        SimFixture f(c.model);
        const QByteArray v = f.askOne("VER");
        ASSERT_GE(v.size(), 24) << v.constData();
        EXPECT_TRUE(v.startsWith("VER ")) << v.constData();
        EXPECT_EQ(v[21], c.axis) << v.constData();
        EXPECT_EQ(v[23], c.usb) << v.constData();
    }
}

TEST(SimWire, AnswersOnlyAtItsOwnSpeed)
{
    SimFixture f;
    EXPECT_TRUE(f.ask("VER", 20, 19200).isEmpty());
    EXPECT_EQ(f.ctl->garbledChunkCount(), 1);
    EXPECT_EQ(f.ask("VER").size(), 1);
}

TEST(SimWire, RegisterRoundTrip)
{
    SimFixture f;
    EXPECT_EQ(f.askOne("IXS X5,C5000010"), "IXS X5,C5000010");
    EXPECT_EQ(f.askOne("IXR X5"), "IXR X5,C5000010");
    EXPECT_EQ(f.askOne("IXR Y3F"), "IXR Y3F,FFFFFFFF");
}
