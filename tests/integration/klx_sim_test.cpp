// klx-sim over a real pseudo-terminal, opened with QSerialPort as the application does.
#include "sim_process.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

// Formats a register word as eight uppercase hex digits padded with zeros, the form IXS takes and
// IXR returns: 0x14 gives "00000014", 0xC500003F gives "C500003F".
QByteArray hex8(quint32 v)
{
    return QByteArray::number(v, 16).toUpper().rightJustified(8, '0');
}

} // namespace

// The command line shares klx's and klxctl's short options: -h, -V and -s for the speed.
TEST(KlxSim, CommandLine)
{
    // Each row pairs an argument list with its exit code; out must start standard output and err
    // must occur in standard error, so an empty string always passes.
    struct Case
    {
        QStringList args;
        int exitCode;
        const char *out; // the start of standard output
        const char *err; // part of standard error
    };
    const Case cases[] = {
        {{"--version"}, 0, "klx-sim 1.0.3\n", ""},     {{"-V"}, 0, "klx-sim 1.0.3\n", ""},
        {{"-h"}, 0, "Usage: klx-sim [options]\n", ""}, {{"-x"}, 2, "", "Try 'klx-sim --help'."},
        {{"-s", "fast"}, 2, "", "bad --speed 'fast'"},
    };
    // Every case starts its own process; a run that does not finish within kStartMs stops the
    // whole test, since later cases would only repeat the hang.
    for (const Case &c : cases) {
        QProcess p;
        p.start(SimProcess::program(), c.args);
        ASSERT_TRUE(p.waitForFinished(SimProcess::kStartMs)) << c.args.join(' ').toStdString();
        const QString what = c.args.join(QLatin1Char(' '));
        EXPECT_EQ(p.exitCode(), c.exitCode) << what.toStdString();
        EXPECT_TRUE(p.readAllStandardOutput().startsWith(c.out)) << what.toStdString();
        EXPECT_TRUE(p.readAllStandardError().contains(c.err)) << what.toStdString();
    }
    // A second --help run checks that the usage text names each short option beside its long form
    // and argument.
    QProcess help;
    help.start(SimProcess::program(), {QStringLiteral("--help")});
    ASSERT_TRUE(help.waitForFinished(SimProcess::kStartMs));
    const QByteArray text = help.readAllStandardOutput();
    for (const char *line : {"-s, --speed <baud>", "-h, --help", "-V, --version"})
        EXPECT_TRUE(text.contains(line)) << line;
}

TEST(KlxSim, AnswersVersionAtItsSpeedOnly)
{
    SimProcess sim;
    // At 38400 the simulator ignores a port opened at 9600, so the first VER gets nothing within
    // 300 ms; reopening at the matching speed gets the full reply.
    ASSERT_TRUE(sim.start({QStringLiteral("--speed"), QStringLiteral("38400")}));
    ASSERT_TRUE(sim.openPort(9600));
    EXPECT_TRUE(sim.ask("VER", 300).isEmpty());
    ASSERT_TRUE(sim.openPort(38400));
    const QByteArray ver = sim.ask("VER", SimProcess::kReplyMs);
    ASSERT_GE(ver.size(), 24);
    EXPECT_TRUE(ver.startsWith("VER QT850KW"));
    // The character at index 21 follows the line speed: '2' here at 38400, '1' after the change to
    // 115200 in the test below.
    EXPECT_EQ(ver[21], '2');
}

TEST(KlxSim, PacingTakesTheLineTime)
{
    SimProcess sim;
    ASSERT_TRUE(sim.start(
        {QStringLiteral("--pacing"), QStringLiteral("--turnaround"), QStringLiteral("0")}));
    ASSERT_TRUE(sim.openPort(9600));
    QElapsedTimer t;
    // The clock starts before ask, so the measured time covers both writing the command and
    // reading the whole paced reply.
    t.start();
    const QByteArray ver = sim.ask("VER", SimProcess::kReplyMs);
    // 4 characters in and 25 out at 9600 bit/s: at least 30 ms, however fast the machine.
    EXPECT_GE(t.elapsed(), 30);
    EXPECT_EQ(ver.size(), 24);
}

TEST(KlxSim, SpeedChangeBySci)
{
    SimProcess sim;
    ASSERT_TRUE(sim.start({QStringLiteral("--model"), QStringLiteral("QT830K")}));
    ASSERT_TRUE(sim.openPort(9600));
    ASSERT_FALSE(sim.ask("VER", SimProcess::kReplyMs).isEmpty());
    // SCI is written without waiting for a reply; the state poll through the control channel
    // confirms the switch before the port is reopened at the new speed.
    sim.port.write("SCI 115200,8,1,0\r");
    ASSERT_TRUE(waitUntil(
        [&] {
            return sim.control(QStringLiteral("state"))
                .join(' ')
                .contains(QLatin1String("speed 115200"));
        },
        SimProcess::kReplyMs));
    ASSERT_TRUE(sim.openPort(115200));
    const QByteArray ver = sim.ask("VER", SimProcess::kReplyMs);
    ASSERT_GE(ver.size(), 24);
    EXPECT_EQ(ver[21], '1');
    EXPECT_EQ(ver[23], '0');
}

TEST(KlxSim, ProgramAndParameterImageReadsBackIdentically)
{
    SimProcess sim;
    ASSERT_TRUE(sim.start());
    ASSERT_TRUE(sim.openPort(9600));
    // Each of the 64 registers per axis gets a different word, 0xC5000000 + (63 - r), so register
    // 0 holds ...3F and register 63 holds ...00, and each is read back at once.
    for (const QByteArray axis : {"X", "Y"}) {
        for (int r = 0; r < 64; ++r) {
            const QByteArray reg = axis + QByteArray::number(r, 16).toUpper();
            const QByteArray word = hex8(0xC5000000u + quint32(63 - r));
            ASSERT_TRUE(sim.ask("IXS " + reg + "," + word).startsWith("IXS"));
            EXPECT_EQ(sim.ask("IXR " + reg), "IXR " + reg + "," + word);
        }
        // Half-word addresses map onto word registers: 0xE6 = 2 x 0x73 writes the low half of X73,
        // and 0xE9 = 2 x 0x74 + 1 writes the high half of X74, leaving its low half 0190 as it
        // was.
        ASSERT_TRUE(sim.ask("IHS " + axis + "E6,0014").startsWith("IHS"));
        ASSERT_TRUE(sim.ask("IHS " + axis + "E9,0123").startsWith("IHS"));
        ASSERT_TRUE(sim.ask("IXS " + axis + "7B,FFF00000").startsWith("IXS"));
        EXPECT_EQ(sim.ask("IXR " + axis + "73"), "IXR " + axis + "73,00000014");
        EXPECT_EQ(sim.ask("IXR " + axis + "74"), "IXR " + axis + "74,01230190");
        EXPECT_EQ(sim.ask("IXR " + axis + "7B"), "IXR " + axis + "7B,FFF00000");
    }
}

TEST(KlxSim, ProgramLoopOnBothAxesFollowedByPolling)
{
    SimProcess sim;
    ASSERT_TRUE(sim.start());
    ASSERT_TRUE(sim.openPort(9600));
    // X: REP 4, INC 2000 at speed 3 (10,000 pulses/s), RPE, END.
    // Y: ABS -1500 at speed 2 (1,000 pulses/s), END.
    const QList<QByteArray> program = {"IXS X0,C6040000", "IXS X1,040007D0", "IXS X2,C7000000",
                                       "IXS X3,DF000000", "IXS Y0,03FFFA24", "IXS Y1,DF000000"};
    for (const QByteArray &line : program)
        ASSERT_TRUE(sim.ask(line).startsWith("IXS"));
    // The reply to PRG is not checked; its 50 ms wait only gives the start time before polling
    // begins.
    sim.ask("PRG XY00", 50);
    QList<qint32> xs;
    QSet<QByteArray> registers;
    ASSERT_TRUE(waitUntil(
        [&] {
            // The end position is 4 passes x 2000 = 8000 = 0x1F40 for X, while Y's 24-bit -1500
            // reads back sign-extended as FFFFFA24.
            const QByteArray pos = sim.ask("POS");
            // Only replies long enough to hold both positions are parsed, so a short or garbled
            // reply adds no sample to xs.
            if (pos.size() >= 21)
                xs.append(qint32(pos.mid(4, 8).toUInt(nullptr, 16)));
            registers.insert(sim.ask("IDC X"));
            return pos == "POS 00001F40,FFFFFA24";
        },
        15000));
    // X only ever moves forward, so its sampled positions must not decrease; more than five
    // samples and the sighting of register 1 show the poll caught the loop while it was running.
    EXPECT_TRUE(std::is_sorted(xs.begin(), xs.end()));
    EXPECT_GT(xs.size(), 5);
    EXPECT_TRUE(registers.contains("IDC X01"));
    // After reaching the position, the test waits for the status at offset 5 to read 00F7 and
    // expects X to rest on register 3, its END word.
    ASSERT_TRUE(waitUntil([&] { return sim.ask("INR X").mid(5, 4) == "00F7"; }, 5000));
    EXPECT_EQ(sim.ask("IDC X"), "IDC X03");
}

TEST(KlxSim, ExternalStartIsReportedInStatus)
{
    SimProcess sim;
    ASSERT_TRUE(sim.start());
    ASSERT_TRUE(sim.openPort(9600));
    ASSERT_TRUE(sim.ask("IXS Y0,C80003E8").startsWith("IXS")); // TIM 1000
    ASSERT_TRUE(sim.ask("IXS Y1,DF000000").startsWith("IXS"));
    // The program is started through the control channel rather than the serial line, and the Y
    // status read at offset 11 is taken while the TIM is still running.
    EXPECT_EQ(sim.control(QStringLiteral("prg Y 0")).last(), QLatin1String("ok"));
    EXPECT_EQ(sim.ask("INR Y").mid(11, 4), "BF3F");
    EXPECT_EQ(sim.control(QStringLiteral("cn3 strobe on")).last(), QLatin1String("ok"));
    EXPECT_EQ(sim.ask("INR X").mid(11, 4), "3F3D");
    EXPECT_EQ(sim.control(QStringLiteral("error X hard+")).last(), QLatin1String("ok"));
    EXPECT_EQ(sim.ask("ERD X"), "ERD X0400");
    // An input name the simulator does not know is answered with an error line rather than "ok".
    EXPECT_TRUE(sim.control(QStringLiteral("input X limit9 on")).last().startsWith("error"));
}

TEST(KlxSim, FaultsPerRunAndPerCommand)
{
    SimProcess silent;
    ASSERT_TRUE(silent.start({QStringLiteral("--fault"), QStringLiteral("silent")}));
    ASSERT_TRUE(silent.openPort(9600));
    EXPECT_TRUE(silent.ask("VER", 300).isEmpty());

    SimProcess sim;
    ASSERT_TRUE(sim.start({QStringLiteral("--fault"), QStringLiteral("lf")}));
    ASSERT_TRUE(sim.openPort(9600));
    sim.ask("POS", SimProcess::kReplyMs);
    ASSERT_TRUE(waitUntil(
        [&] {
            // With the lf fault each reply ends in CR LF, so bytes are gathered in buffer until
            // that ending arrives.
            sim.buffer += sim.port.readAll();
            return sim.buffer.endsWith("\r\n");
        },
        SimProcess::kReplyMs));
    EXPECT_EQ(sim.control(QStringLiteral("fault drop 2")).last(), QLatin1String("ok"));
    int answered = 0;
    // After "fault drop 2", exactly two of four POS commands go unanswered within 300 ms each.
    for (int i = 0; i < 4; ++i)
        answered += sim.ask("POS", 300).isEmpty() ? 0 : 1;
    EXPECT_EQ(answered, 2);
    EXPECT_TRUE(sim.control(QStringLiteral("fault bogus 1")).last().startsWith("error"));
}

TEST(KlxSim, UnplugLetsThePortFail)
{
    SimProcess sim;
    ASSERT_TRUE(sim.start());
    ASSERT_TRUE(sim.openPort(9600));
    bool failed = false;
    QObject::connect(&sim.port, &QSerialPort::errorOccurred, [&](QSerialPort::SerialPortError e) {
        if (e == QSerialPort::ReadError || e == QSerialPort::ResourceError) {
            failed = true;
            sim.port.close(); // as the application does, or Qt reports it forever
        }
    });
    EXPECT_EQ(sim.control(QStringLiteral("unplug")).last(), QLatin1String("ok"));
    EXPECT_TRUE(waitUntil([&] { return failed; }, SimProcess::kReplyMs));
    EXPECT_TRUE(
        sim.control(QStringLiteral("state")).join(' ').contains(QLatin1String("unplugged")));
}

TEST(KlxSim, StopsOnEndOfInputAndOnSigterm)
{
    SimProcess eof;
    ASSERT_TRUE(eof.start());
    // Closing the simulator's standard input is enough to end it with exit code 0.
    eof.process.closeWriteChannel();
    EXPECT_TRUE(eof.process.waitForFinished(10000));
    EXPECT_EQ(eof.process.exitCode(), 0);

    SimProcess term;
    ASSERT_TRUE(term.start({QStringLiteral("--ignore-eof")}));
    term.process.closeWriteChannel();
    // With --ignore-eof it is still running 300 ms after end of input, and only SIGTERM ends it,
    // still as a normal exit with code 0.
    EXPECT_FALSE(term.process.waitForFinished(300));
    term.process.terminate();
    EXPECT_TRUE(term.process.waitForFinished(10000));
    EXPECT_EQ(term.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(term.process.exitCode(), 0);
}

TEST(KlxSim, RejectsBadOptions)
{
    QProcess p;
    // An unknown model is refused before anything starts, with exit code 2 and the offending
    // option named on standard error.
    p.start(SimProcess::program(), {QStringLiteral("--model"), QStringLiteral("QT999")});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_TRUE(p.readAllStandardError().contains("bad --model"));
}
