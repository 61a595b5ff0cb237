/*
 * Exercises decodeStatusReply, highestErrorBit, BitActive and ControllerState against fixed reply
 * lines. Decoding turns a POS, SPD, IDC, ERD or INR line into a record holding a kind, an axis, a
 * register, error fields and status words. A value that fails to convert stays empty, but the
 * record itself is kept. ControllerState consumes the same lines through takeReply: it marks poll
 * steps and resets counters in a shared MachineState, and it holds per-axis readings. A VER line
 * is only taken while MachineState waits for one.
 */
#include "protocol/controller_state.h"
#include "protocol/machine_state.h"
#include "protocol/status_decode.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace klx;

namespace {

using Pair32 = std::array<qint32, 2>;
using Pair64 = std::array<qint64, 2>;

TEST(StatusDecode, PositionsAndSpeedsAsNumbers)
{
    const auto pos = decodeStatusReply(QStringLiteral("POS FFFFFFFF,000004D2"));
    ASSERT_TRUE(pos && pos->positions);
    // POS values are hex two's complement: FFFFFFFF reads as a signed 32-bit -1 and 000004D2 as
    // 1234.
    EXPECT_EQ(*pos->positions, (Pair32{-1, 1234}));
    const auto spd = decodeStatusReply(QStringLiteral("SPD     1500,  -20000"));
    ASSERT_TRUE(spd && spd->speeds);
    // Unlike POS, SPD values are decimal padded with blanks, and they land in 64-bit integers.
    EXPECT_EQ(*spd->speeds, (Pair64{1500, -20000}));
}

TEST(StatusDecode, UnconvertibleValuesStayEmptyButTheReplyIsKept)
{
    // A non-hex digit leaves positions empty, but the kind is still Positions, so the line is
    // still recognized as a POS reply.
    const auto pos = decodeStatusReply(QStringLiteral("POS 0000000G,00000001"));
    ASSERT_TRUE(pos);
    EXPECT_EQ(pos->kind, StatusKind::Positions);
    EXPECT_FALSE(pos->positions);
    const auto spd = decodeStatusReply(QStringLiteral("SPD 0000abc0,00000010"));
    ASSERT_TRUE(spd);
    EXPECT_FALSE(spd->speeds);
}

TEST(StatusDecode, LinesThatAreNoStatusReply)
{
    // Each of these lines lacks a second value, is too short, or has a name that decodeStatusReply
    // gives no record for. VER and IXR are included even though recognizeReply names them.
    for (const char *line : {"POS 00000001", "SPD 1", "VER 1.00", "IXR X01,5", "", "HELLO"})
        EXPECT_FALSE(decodeStatusReply(QString::fromLatin1(line))) << line;
}

struct AxisCase
{
    const char *line;
    StatusKind kind;
    std::optional<int> axis;
    std::optional<int> reg;
    quint32 errorBits, errorDetail, statusWord, reportWord;
};

class StatusDecodeAxis : public ::testing::TestWithParam<AxisCase>
{};

TEST_P(StatusDecodeAxis, Fields)
{
    const AxisCase &c = GetParam();
    const auto r = decodeStatusReply(QString::fromLatin1(c.line));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->kind, c.kind);
    EXPECT_EQ(r->axis, c.axis);
    EXPECT_EQ(r->reg, c.reg);
    EXPECT_EQ(r->errorBits, c.errorBits);
    EXPECT_EQ(r->errorDetail, c.errorDetail);
    EXPECT_EQ(r->statusWord, c.statusWord);
    EXPECT_EQ(r->reportWord, c.reportWord);
}

// The axis letter maps X to 0 and Y to 1, and any other letter to nullopt. ERD splits into
// errorBits (first two hex digits) and errorDetail (last two). With error bits 00, as in Y0085,
// the detail is also reported as 0. INR yields statusWord 0x800 and reportWord 0xC000 from "X0800,
// C000".
INSTANTIATE_TEST_SUITE_P(
    Replies, StatusDecodeAxis,
    ::testing::Values(AxisCase{"IDC X07", StatusKind::Register, 0, 7, 0, 0, 0, 0},
                      AxisCase{"IDC Y63", StatusKind::Register, 1, 63, 0, 0, 0, 0},
                      AxisCase{"IDC Yzz", StatusKind::Register, 1, std::nullopt, 0, 0, 0, 0},
                      AxisCase{"IDC Z07", StatusKind::Register, std::nullopt, 7, 0, 0, 0, 0},
                      AxisCase{"ERD X1085", StatusKind::Errors, 0, std::nullopt, 0x10, 0x85, 0, 0},
                      AxisCase{"ERD Y0085", StatusKind::Errors, 1, std::nullopt, 0, 0, 0, 0},
                      AxisCase{"INR X0800, C000", StatusKind::AxisStatus, 0, std::nullopt, 0, 0,
                               0x800, 0xC000},
                      AxisCase{"INR Y", StatusKind::AxisStatus, 1, std::nullopt, 0, 0, 0, 0}));

TEST(StatusDecode, HighestErrorBit)
{
    // The result is the index of the top set bit, and nullopt for zero. For example 0x31 is binary
    // 110001, so the answer is 5.
    EXPECT_EQ(highestErrorBit(0), std::nullopt);
    EXPECT_EQ(highestErrorBit(0x01), 0);
    EXPECT_EQ(highestErrorBit(0x31), 5);
    EXPECT_EQ(highestErrorBit(0xFF), 7);
}

// One row: value is tested under level and mask, and active is the expected answer.
struct BitCase
{
    quint32 value;
    int level;
    quint32 mask;
    bool active;
};

class BitActiveTest : public ::testing::TestWithParam<BitCase>
{};

TEST_P(BitActiveTest, ByLevel)
{
    const BitCase &c = GetParam();
    EXPECT_EQ(BitActive(c.value, c.level, c.mask), c.active);
}

// The rows fix the behaviour by example. Under level 0, 0x00 and 0x01 with mask 0x03 count as
// active but 0x03 does not. Levels 1 and 2 expect active for the values 0x01 and 0x02
// respectively.
INSTANTIATE_TEST_SUITE_P(
    Levels, BitActiveTest,
    ::testing::Values(BitCase{0x00, 0, 0x01, true}, BitCase{0x01, 0, 0x01, false},
                      BitCase{0x01, 1, 0x01, true}, BitCase{0x00, 1, 0x01, false},
                      BitCase{0x01, 0, 0x03, true}, BitCase{0x03, 0, 0x03, false},
                      BitCase{0x02, 2, 0x03, true}));

// Members initialize in declaration order, so st exists before controller is built on it. Each
// test gets a fresh pair.
class ControllerStateTest : public ::testing::Test
{
protected:
    MachineState st;
    ControllerState controller{st};
};

TEST_F(ControllerStateTest, EachReplyMarksItsPollStepAndKeepsItsReadings)
{
    int reports = 0;
    QObject::connect(&controller, &ControllerState::statusReceived, [&] { ++reports; });
    st.NoReplyCount = 3;
    // NoReplyCount starts at 3 so the reset to 0 by any accepted reply is visible. POS marks steps
    // 0 and 4.
    controller.takeReply(QStringLiteral("POS 00000010,FFFFFFF0"));
    EXPECT_TRUE(st.StepAnswered[0] && st.StepAnswered[4]);
    EXPECT_EQ(st.NoReplyCount, 0);
    controller.takeReply(QStringLiteral("SPD      100,     200"));
    EXPECT_TRUE(st.StepAnswered[1] && st.StepAnswered[5]);
    // IDC Y12 marks step 3 only; step 2 stays unset, and axis 0 keeps reg as nullopt.
    controller.takeReply(QStringLiteral("IDC Y12"));
    EXPECT_TRUE(st.StepAnswered[3]);
    EXPECT_FALSE(st.StepAnswered[2]);
    controller.takeReply(QStringLiteral("INR X0800, 8000"));
    EXPECT_TRUE(st.StepAnswered[6]);
    controller.takeReply(QStringLiteral("ERD Y0200"));
    EXPECT_TRUE(st.StepAnswered[9]);
    // Every accepted reply emits statusReceived once: five replies give five reports.
    EXPECT_EQ(reports, 5);

    EXPECT_EQ(controller.axis(0).positionPulses, 16);
    // FFFFFFF0 decodes to -16 for axis 1, while X's 00000010 gives 16.
    EXPECT_EQ(controller.axis(1).positionPulses, -16);
    EXPECT_EQ(controller.axis(1).speed, 200);
    EXPECT_EQ(controller.axis(1).reg, 12);
    EXPECT_EQ(controller.axis(0).reg, std::nullopt);
    EXPECT_EQ(controller.axis(0).statusWord, 0x800u);
    EXPECT_EQ(controller.axis(0).reportWord, 0x8000u);
    // ERD Y0200 stores 0x02 as errorBits on axis 1.
    EXPECT_EQ(controller.axis(1).errorBits, 0x02u);
}

TEST_F(ControllerStateTest, AnAxisLetterOtherThanXOrYMarksNoStep)
{
    // An axis letter other than X or Y changes nothing: no step is marked and neither axis's
    // readings change.
    controller.takeReply(QStringLiteral("ERD Z0100"));
    controller.takeReply(QStringLiteral("INR Q0800, 0000"));
    for (bool answered : st.StepAnswered)
        EXPECT_FALSE(answered);
    EXPECT_EQ(controller.axis(0).errorBits, 0u);
    EXPECT_EQ(controller.axis(1).statusWord, 0u);
}

TEST_F(ControllerStateTest, VersionIsTakenOnlyWhileTheIdentificationWaits)
{
    QSignalSpy models(&controller, &ControllerState::modelIdentified);
    // leftJustified(21) pads the text to 21 characters, so the trailing "1 0" fields start at a
    // fixed column.
    const QString ver =
        QStringLiteral("VER QT8xx Ver1.20").leftJustified(21) + QStringLiteral("1 0");
    // The first VER arrives while AwaitingVersion is false, so it is ignored.
    controller.takeReply(ver);
    EXPECT_FALSE(st.VersionReceived);
    st.AwaitingVersion = true;
    controller.takeReply(ver);
    EXPECT_TRUE(st.VersionReceived && st.PortOnline);
    // The test expects the model name QT830K to be derived from this line and reported once
    // through modelIdentified.
    EXPECT_EQ(st.ModelName, QStringLiteral("QT830K"));
    ASSERT_EQ(models.count(), 1);
    EXPECT_EQ(models.at(0).at(0).toString(), QStringLiteral("QT830K"));

    st.ApplyModelOnVer = false; // a re-open keeps the model applied
    controller.takeReply(ver);
    // With ApplyModelOnVer cleared, a further VER emits no second modelIdentified.
    EXPECT_EQ(models.count(), 1);
}

} // namespace
