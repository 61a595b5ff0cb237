// The answers on the wire: layouts of every query reply, speed matching and "SCI".
#include "sim_fixture.h"

#include <gtest/gtest.h>

using namespace klxsim;

// Checks the exact text the simulated controller sends back through the fixture's ask helpers:
// version fields per model, silence at a foreign line speed, register write and read-back, query
// layouts, input bits under forced inputs and active levels, host outputs, parameter defaults, a
// full register image, parameters taking effect only after SET, and no reply to malformed
// commands. Each test builds a fresh fixture, so no controller state carries over between them.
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
        // Character 21 of the version line holds the axis code and character 23 the USB code; the
        // size check above keeps both indexes in range.
        EXPECT_EQ(v[21], c.axis) << v.constData();
        EXPECT_EQ(v[23], c.usb) << v.constData();
    }
}

TEST(SimWire, AnswersOnlyAtItsOwnSpeed)
{
    SimFixture f;
    // A chunk at 19200 against the controller's 9600 is counted as garbled and ignored; the next
    // command at the right speed still gets its one reply.
    EXPECT_TRUE(f.ask("VER", 20, 19200).isEmpty());
    EXPECT_EQ(f.ctl->garbledChunkCount(), 1);
    EXPECT_EQ(f.ask("VER").size(), 1);
}

TEST(SimWire, RegisterRoundTrip)
{
    SimFixture f;
    EXPECT_EQ(f.askOne("IXS X5,C5000010"), "IXS X5,C5000010");
    EXPECT_EQ(f.askOne("IXR X5"), "IXR X5,C5000010");
    // Register 3F on Y is not written here and reads FFFFFFFF.
    EXPECT_EQ(f.askOne("IXR Y3F"), "IXR Y3F,FFFFFFFF");
}

TEST(SimWire, QueryLayoutsOfAFreshController)
{
    SimFixture f;
    EXPECT_EQ(f.askOne("POS"), "POS 00000000,00000000");
    EXPECT_EQ(f.askOne("SPD"), "SPD 00000000,00000000");
    EXPECT_EQ(f.askOne("IDC Y"), "IDC Y00");
    EXPECT_EQ(f.askOne("ERD X"), "ERD X0000");
    // Sensor inputs idle at the low level (bit 1), in position (bit 3 low); EMG released.
    EXPECT_EQ(f.askOne("INR X"), "INR X00F7, 3F3F");
}

TEST(SimWire, InputBitsFollowTheActiveLevels)
{
    SimFixture f;
    f.ctl->forceInput(Axis::X, AxisInput::LimitPlus, InputForce::Active);
    // Forcing the plus limit active clears bit 4, turning 00F7 into 00E7, so at the default low
    // level an active input reads 0.
    EXPECT_EQ(f.askOne("INR X").mid(5, 4), "00E7");
    f.ask("IHS XE4,270A"); // limit, in-position and all stop levels high
    // IHS only writes the level register; the controller starts using the new levels after SET.
    f.send("SET X");
    EXPECT_EQ(f.askOne("INR X").mid(5, 4), "00D8");
    f.ctl->forceInput(Axis::X, AxisInput::Emg, InputForce::Active);
    EXPECT_EQ(f.askOne("INR X").mid(5, 4), "8058") << "EMG active reads 0; error output on";
}

TEST(SimWire, OutputsFromTheHost)
{
    SimFixture f;
    f.send("OUT 0101");
    // OUT 0101 shows as 2000 in the top three bits of the INR word on both axes, and OUT 0006 as
    // C000 on X; outputs() returns the last value written.
    EXPECT_EQ(f.askOne("INR X").mid(5, 4).toUInt(nullptr, 16) & 0xE000, 0x2000u);
    EXPECT_EQ(f.askOne("INR Y").mid(5, 4).toUInt(nullptr, 16) & 0xE000, 0x2000u);
    f.send("OUT 0006");
    EXPECT_EQ(f.askOne("INR X").mid(5, 4).toUInt(nullptr, 16) & 0xE000, 0xC000u);
    EXPECT_EQ(f.ctl->outputs(), 0x0006);
}

TEST(SimWire, ParameterDefaultsReadBack)
{
    SimFixture f;
    // Expected words for registers 72 to 7F in order, indexed by r - 0x72.
    const QList<QByteArray> expected = {"00002000", "0000000A", "01900190", "000A0032", "03E80064",
                                        "03E81F40", "010A0014", "00000064", "007FFFFF", "FF800000",
                                        "0064000A", "006403E8", "000003E8", "000003E8"};
    for (int r = 0x72; r <= 0x7F; ++r) {
        // Upper-case hex without padding; every address from 72 to 7F is two digits.
        const QByteArray reg = QByteArray::number(r, 16).toUpper();
        EXPECT_EQ(f.askOne("IXR Y" + reg), "IXR Y" + reg + "," + expected[r - 0x72]);
    }
}

TEST(SimWire, FullImageRoundTrip)
{
    SimFixture f;
    QHash<QByteArray, QByteArray> image;
    for (char axis : {'X', 'Y'}) {
        for (int r = 0; r < 64; ++r) {
            const QByteArray reg = axis + QByteArray::number(r, 16).toUpper();
            // The word for register r is 01000000 + r*10101h, plus 1 on Y so the axes differ; for
            // example, r=5 on X gives 01050505.
            const QByteArray word =
                QByteArray::number(0x01000000u + quint32(r) * 0x10101u + (axis == 'Y'), 16)
                    .toUpper()
                    .rightJustified(8, '0');
            ASSERT_EQ(f.askOne("IXS " + reg + "," + word), "IXS " + reg + "," + word);
            image[reg] = word;
        }
        // 16-bit halves, then the three positions as whole registers.
        for (int r = 0xE4; r <= 0xFE; ++r) {
            if (r == 0xE5 || r == 0xE7 || r == 0xFD || (r >= 0xF2 && r <= 0xF7))
                continue;
            // The value is r*3, plus 1 on Y; for example, E9 on X gives 699 = 02BB and E8 gives
            // 02B8.
            const QByteArray value =
                QByteArray::number(r * 3 + (axis == 'Y'), 16).toUpper().rightJustified(4, '0');
            const QByteArray reg = axis + QByteArray::number(r, 16).toUpper();
            ASSERT_EQ(f.askOne("IHS " + reg + "," + value), "IHS " + reg + "," + value);
        }
        // Registers 79, 7A and 7B are written whole as FFFF, the address and 00; for example, Y7A
        // gets FFFF7A00, checked below.
        for (const QByteArray reg : {"79", "7A", "7B"})
            f.ask(QByteArray("IXS ") + axis + reg + ",FFFF" + reg + "00");
    }
    // Each of the 64 words per axis must still read back unchanged after the halves and whole
    // registers above were written.
    for (auto it = image.cbegin(); it != image.cend(); ++it)
        EXPECT_EQ(f.askOne("IXR " + it.key()), "IXR " + it.key() + "," + it.value());
    EXPECT_EQ(f.askOne("IXR X74"), "IXR X74,02BB02B8"); // E9 high, E8 low
    EXPECT_EQ(f.askOne("IXR Y7A"), "IXR Y7A,FFFF7A00");
    // IHR returns a half at the same four-digit width it was written with.
    EXPECT_EQ(f.askOne("IHR XE9"), "IHR XE9,02BB");
}

TEST(SimWire, ParametersActOnlyAfterSet)
{
    SimFixture f;
    // Multiplier 20 is written but not committed, so JOG at SPD 100 still runs at 1000: the
    // default multiplier 10 (register 73 reads 0000000A fresh) times 100. After SET it runs at 20
    // × 100 = 2000.
    f.ask("IHS XE6,0014"); // multiplier 20
    f.send("SPD 100,");
    f.send("JOG X");
    EXPECT_EQ(f.ctl->speed(Axis::X), 1000);
    f.send("STO X");
    f.send("SET X");
    f.send("JOG X");
    EXPECT_EQ(f.ctl->speed(Axis::X), 2000);
    f.send("STO X");
    f.ask("IHS XE6,0001"); // written, not committed: lost at power off
    f.ctl->powerCycle();
    // After the power cycle, register 73 holds 14h (20), the value committed by SET, not the
    // uncommitted 1.
    EXPECT_EQ(f.askOne("IXR X73"), "IXR X73,00000014");
}

TEST(SimWire, MalformedCommandsAreNotAnswered)
{
    SimFixture f;
    // Lines the controller must leave unanswered: wrong or missing axis letters, stray or missing
    // arguments, wrong digit counts or letter case, registers out of range, and unknown commands.
    const QList<QByteArray> bad = {"VER X",
                                   "POS ",
                                   "VERX",
                                   "JOG",
                                   "JOG +X",
                                   "JOG YX",
                                   "JOG XX",
                                   "PIC",
                                   "PIC 01000,0",
                                   "PIC 1.5,0",
                                   "SPD 0,",
                                   "SPD ,",
                                   "IXS X05,C5000010",
                                   "IXS X5,C500001",
                                   "ixs X5,C5000010",
                                   "IXS X5",
                                   "IHS XE6,A",
                                   "IHS XE6,000a",
                                   "IXR X40",
                                   "IXR Z5",
                                   "IXR X",
                                   "PRG X5",
                                   "PRG X64",
                                   "PRG Z05",
                                   "OUT 101",
                                   "SET Z",
                                   "STO",
                                   "RST X",
                                   "INR XY",
                                   "ABC",
                                   "SCI",
                                   "IXR X80",
                                   "IHR X100",
                                   "CLL"};
    for (const QByteArray &line : bad)
        EXPECT_TRUE(f.ask(line, 5).isEmpty()) << line.constData();
    // Every line is recorded both as received and as rejected. Rejected lines still count in
    // commandCount, so the three upper-case IXS lines give 3; the lower-case ixs line is not
    // counted.
    EXPECT_EQ(f.ctl->rejectedLines().size(), bad.size());
    EXPECT_EQ(f.ctl->commandCount("IXS"), 3);
    EXPECT_EQ(f.ctl->receivedLines().size(), bad.size());
}
