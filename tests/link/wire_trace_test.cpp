/*
 * Tests the wire trace: each line the link sends or receives, and each event it reports, is
 * recorded as an entry with a direction, a mark, a speed, a poll flag, times and an optional note.
 * The fixture switches recording on before any test body runs, so every ring it reads starts with
 * the port's open entry. `traced` flattens the ring into "dir mark text" strings, and each
 * expected list is compared against those strings. Further tests cover the text form of one entry,
 * the bounded ring with its running sequence numbers, and the trace file, including targets that
 * refuse the trace at once and a pipe that breaks mid-run.
 */
#include "link/wire_trace.h"
#include "link/wire_trace_file.h"
#include "support/link_fixture.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace klx;

namespace {

// Indexes the table by the enum's integer value, so the table's order must follow WireMark's
// declaration order; the names are the spellings the expected lists use, such as "too-long".
QString markName(WireMark m)
{
    static const char *const names[] = {"none",     "poll",       "cycle",  "register",
                                        "retry",    "speed",      "open",   "closed",
                                        "too-long", "incomplete", "late",   "unreadable",
                                        "timeout",  "port-error", "removed"};
    return QString::fromLatin1(names[int(m)]);
}

// "dir mark text" of every entry in the ring, oldest first.
QStringList traced(const WireRing &ring)
{
    QStringList lines;
    // Sequence numbers are absolute, not indexes into storage. Once old lines have fallen off,
    // beginSeq is above zero, so the loop runs from beginSeq up to, but not including, endSeq.
    for (quint64 seq = ring.beginSeq(); seq < ring.endSeq(); ++seq) {
        const WireEntry &e = ring.at(seq);
        lines << wireDirText(e.dir) + QLatin1Char(' ') + markName(e.mark) + QLatin1Char(' ') +
                     e.text;
    }
    return lines;
}

class WireTraceTest : public ::testing::Test, public LinkFixture
{
public:
    // Without this the trace stays inactive and nothing is appended (see
    // BuildsNothingWhileNobodyReads), so the open done by goOnline would not be the first entry.
    WireTraceTest() { s.link.trace().setRecording(true); }

    // One poll step with its reply wait ended by hand (as the poll cycle tests do).
    void step()
    {
        s.poll.tick();
        // Events are processed before the wait is cleared, so a reply the responder gave is read
        // and traced as a poll reply first. Because the timer and the flag are cleared by hand,
        // unanswered polls such as SPD, INR X and ERD X leave no timeout entry in the expected
        // list.
        QCoreApplication::processEvents();
        s.poll.Timer1Respns.stop();
        s.state.ReplyPending = false;
    }
    const WireRing &ring() { return s.link.trace().ring(); }
};

// What went over the wire during a poll cycle, a register exchange that needed a second
// try, a reply too long to be a line and the removal of the device, in order and marked.
TEST_F(WireTraceTest, RecordsTheTrafficInOrderWithWhatTheLinkDidWithIt)
{
    goOnline(QStringLiteral("QT830K"));
    s.main.menuPort[1].checked = true;
    int registerTries = 0;
    // Only POS and the second IXR X1 get an answer. The first register try therefore gives the
    // "timeout" and "retry" entries, and the second try gives the accepted reply.
    port->responder = [&](const QByteArray &line) -> QByteArray {
        if (line == "POS")
            return "POS 00000000,00000000\r";
        if (line == "IXR X1" && ++registerTries == 2)
            return "IXR X1,00000005\r";
        return {};
    };
    for (int i = 0; i < 11; ++i)
        step();
    // The register exchange runs after the poll steps, so its entries come after the last poll POS
    // and its reply.
    const RegisterResult r = s.link.exchangeRegister(RegisterRequest::read("IXR X1"));
    ASSERT_EQ(r.outcome, RegisterOutcome::Accepted);
    // 55 characters plus CR: the expected list shows the first 50 traced with the too-long mark
    // and the remaining 5 as their own unmarked line.
    port->feedNow(QByteArray(55, 'A') + "\r");
    port->unplug();
    // Unplugging leads to a "removed" event, then a "closed" one, before PortOnline goes false;
    // the wait makes sure both have been traced.
    ASSERT_TRUE(waitFor([&] { return !s.state.PortOnline; }));

    const QString poll = QStringLiteral("POS 00000000,00000000");
    const QStringList expected{
        "-- open " + kDevice,
        "-> poll POS",
        "<- poll " + poll,
        "-> poll SPD",
        "-> poll POS",
        "<- poll " + poll,
        "-> poll SPD",
        "-> poll INR X",
        "-> poll ERD X",
        "-- cycle poll cycle",
        "-> poll POS",
        "<- poll " + poll,
        "-> register IXR X1",
        "-- timeout IXR X1",
        "-> retry IXR X1",
        "<- register IXR X1,00000005",
        "<- too-long " + QString(50, 'A'),
        "<- none AAAAA",
        "-- removed " + kDevice,
        "-- closed " + kDevice,
    };
    EXPECT_EQ(traced(ring()), expected);

    for (quint64 seq = ring().beginSeq(); seq < ring().endSeq(); ++seq) {
        const WireEntry &e = ring().at(seq);
        SCOPED_TRACE(e.text.toStdString());
        // Every entry carries the port's speed, events included, not only the lines.
        EXPECT_EQ(e.bps, 9600);
        // The poll flag matches the mark exactly, so the retry and register entries are not
        // flagged even though they come between polls.
        EXPECT_EQ(e.poll, e.mark == WireMark::Poll || e.mark == WireMark::PollCycle);
        // A reply carries its round trip; a line the link sent or did not take has none.
        EXPECT_EQ(e.roundTripNs >= 0, e.dir == WireDir::Received);
        if (e.mark == WireMark::PollCycle) {
            EXPECT_TRUE(e.detail.endsWith(QStringLiteral(" ms")));
        }
        if (seq > ring().beginSeq()) {
            // Entry times never go backwards; equal times are allowed.
            EXPECT_GE(e.timeNs, ring().at(seq - 1).timeNs);
        }
    }
}

TEST_F(WireTraceTest, LinkAndPollMarksOfTheWaitsThatGiveUp)
{
    // Each case starts from a fresh open and lists only the entries that follow it.
    struct Case
    {
        const char *name;
        std::function<void(WireTraceTest &)> run;
        QStringList expected; // after the open
    };
    const QList<Case> cases{
        {"a poll reply that does not come",
         [](WireTraceTest &t) {
             t.s.poll.tick();
             // The expected timeout entry shows that nothing answered; waiting until ReplyPending
             // clears lets the reply wait run out.
             waitFor([&] { return !t.s.state.ReplyPending; });
         },
         {"-> poll POS", "-- timeout POS"}},
        {"a reply after the poll wait gave up, polling on",
         [](WireTraceTest &t) {
             // The long timer makes polling look active with no poll outstanding, so the fed reply
             // has no wait to meet and is marked late. Polling is stopped afterwards so the timer
             // does not run into later cases.
             t.s.poll.Timer1.start(60000); // polling, no poll outstanding
             t.port->feedNow("POS 00000000,00000000\r");
             t.s.poll.stopPolling();
         },
         {"<- late POS 00000000,00000000"}},
        {"a register reply nobody waits for",
         [](WireTraceTest &t) { t.port->feedNow("IXR X3,00000001\r"); },
         {"<- late IXR X3,00000001"}},
        {"an unfinished line at its deadline",
         [](WireTraceTest &t) {
             // No CR follows, so the line stays unfinished. The wait ends once a second entry
             // after the open appears, which is the incomplete line traced at its deadline.
             t.port->feedNow("POS 0000");
             waitFor([&] { return t.ring().endSeq() - t.ring().beginSeq() > 1; });
         },
         {"<- incomplete POS 0000"}},
        {"a port error",
         [](WireTraceTest &t) { t.port->raise(CommEvent::Overrun); },
         {"-- port-error 403"}},
        {"a command that a reply's handler sends comes after the reply",
         [](WireTraceTest &t) {
             // A handler connected to replyReceived sends a command while the reply is being
             // handled. The expected order puts the reply's entry first. The connection is dropped
             // so later cases are not affected.
             const auto c = QObject::connect(&t.s.link, &Link::replyReceived,
                                             [&t] { t.s.link.SendCommand("SET X"); });
             t.port->feedNow("VER QT850KW\r");
             QObject::disconnect(c);
         },
         {"<- none VER QT850KW", "-> none SET X"}},
        {"the line speed command",
         [](WireTraceTest &t) { t.s.link.SendCommand("SCI 115200,8,1,0", WireMark::Speed); },
         {"-> speed SCI 115200,8,1,0"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        s.link.ClosePort();
        s.link.trace().ring().clear();
        goOnline();
        c.run(*this);
        QStringList got = traced(ring());
        got.removeFirst(); // the open
        EXPECT_EQ(got, c.expected);
    }
}

// Entries are initialised in order: time in ns, direction, mark, poll flag, speed, round trip in
// ns (-1 for none), text, note. Times are shown in milliseconds with three decimals,
// right-aligned: 1234567 ns gives "1.235" and 2000000000 ns gives "2000.000". A round trip of
// 12345678 ns gives "12.346 ms". The "# " part, with the mark's label and any round trip or note,
// is left out when there is no mark and no note. Bytes that cannot be printed are written as \x
// with two upper-case hex digits.
TEST(WireTraceFormat, TextLineHasTimeDirectionSpeedTextAndNote)
{
    struct Case
    {
        WireEntry entry;
        const char *line;
    };
    const QList<Case> cases{
        {{1234567, WireDir::Sent, WireMark::Poll, true, 115200, -1, "POS", {}},
         "       1.235 -> 115200 POS                     # poll"},
        {{2000000000, WireDir::Received, WireMark::Poll, true, 9600, 12345678, "POS 1,2", {}},
         "    2000.000 <-   9600 POS 1,2                 # poll, 12.346 ms"},
        {{5, WireDir::Sent, WireMark::None, false, 9600, -1, "SET X", {}},
         "       0.000 ->   9600 SET X"},
        {{0, WireDir::Event, WireMark::PortError, false, 38400, -1, "401", "Break"},
         "       0.000 --  38400 401                     # port error, Break"},
        // A reply with an escape sequence and a CR in it, as the controller sent it.
        {{0, WireDir::Received, WireMark::None, false, 9600, -1, "VER \x1b]0;pw\x07\rQT", {}},
         "       0.000 <-   9600 VER \\x1B]0;pw\\x07\\x0DQT"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatWireLine(c.entry), QString::fromLatin1(c.line));
}

// While recording is off the trace is inactive and sent() appends nothing; once recording is on,
// the same call appends entry 0.
TEST(WireTrace, BuildsNothingWhileNobodyReads)
{
    WireTrace trace;
    EXPECT_FALSE(trace.active());
    trace.sent("POS", WireMark::Poll);
    EXPECT_EQ(trace.ring().endSeq(), 0u);
    trace.setRecording(true);
    trace.sent("POS", WireMark::Poll);
    EXPECT_EQ(trace.ring().endSeq(), 1u);
}

// A capacity of 3 with 5 appends keeps only sequences 2 to 4. After clear(), begin equals end, but
// numbering goes on: the next append gets sequence 5, not 0.
TEST(WireRing, KeepsTheNewestLinesAndCountsOn)
{
    WireRing ring(3);
    for (int i = 0; i < 5; ++i)
        ring.append({i, WireDir::Sent, WireMark::None, false, 0, -1, QString::number(i), {}});
    EXPECT_EQ(ring.beginSeq(), 2u);
    EXPECT_EQ(ring.endSeq(), 5u);
    EXPECT_EQ(ring.at(2).text, "2");
    EXPECT_EQ(ring.at(4).text, "4");
    ring.clear();
    EXPECT_EQ(ring.beginSeq(), ring.endSeq());
    ring.append({9, WireDir::Sent, WireMark::None, false, 0, -1, "9", {}});
    EXPECT_EQ(ring.at(5).text, "9");
}

// Each line reaches the file when it is traced, not when the file is closed.
TEST_F(WireTraceTest, TraceFileHasEveryLineAsSoonAsItIsTraced)
{
    const QString path = dir.path() + QStringLiteral("/wire.txt");
    // The file is opened in the constructor; error() holds the reason when isOpen() is false.
    WireTraceFile file(s.link.trace(), path);
    ASSERT_TRUE(file.isOpen()) << file.error().toStdString();
    goOnline();
    s.link.SendCommand("SET X");
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The file is read while the WireTraceFile is still open. This shows each line is written as
    // soon as it is traced: a "trace begins" event, the open with its port settings in the note,
    // then SET X.
    const QStringList lines = QString::fromUtf8(written.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].contains(QStringLiteral(" -- ")));
    EXPECT_TRUE(lines[0].contains(QStringLiteral("trace begins")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("# open, 9600,n,8,1")));
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral(" ->   9600 SET X")));
    // A path in a folder that does not exist fails at construction, and the error names the path.
    const WireTraceFile bad(s.link.trace(), dir.path() + QStringLiteral("/no/such/folder/t"));
    EXPECT_FALSE(bad.isOpen());
    EXPECT_TRUE(bad.error().contains(QStringLiteral("no/such/folder")));
}

// A target that cannot take the trace is known when the file is opened, before anything
// goes over the wire; none of them is waited on.
TEST_F(WireTraceTest, TargetThatCannotTakeTheTraceIsRefusedAtOnce)
{
    // The FIFO has no reader, and /dev/full fails every write with ENOSPC. Both are reported by
    // the constructor in the same "cannot write the trace to path: reason" form.
    const QString fifo = dir.path() + QStringLiteral("/fifo");
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    struct Case
    {
        QString path;
        QString error;
    };
    const QList<Case> cases{
        {fifo, QStringLiteral("no program reads from the pipe")},
        {QStringLiteral("/dev/full"), QString::fromLocal8Bit(std::strerror(ENOSPC))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const WireTraceFile file(s.link.trace(), c.path);
        EXPECT_FALSE(file.isOpen());
        EXPECT_EQ(file.error(),
                  QStringLiteral("cannot write the trace to %1: %2").arg(c.path, c.error));
    }
}

// The reader of a pipe goes away (klxctl --trace /dev/stdout | head): the trace ends with a
// word, once, and the program lives on (no SIGPIPE).
TEST_F(WireTraceTest, PipeWhoseReaderGoesAwayEndsTheTraceWithAWord)
{
    const QString fifo = dir.path() + QStringLiteral("/fifo");
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    // The reader is opened without blocking, since no writer exists yet. It must be open before
    // WireTraceFile opens the FIFO, or the open is refused as in the previous test.
    const int reader = ::open(fifo.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    WireTraceFile file(s.link.trace(), fifo);
    ASSERT_TRUE(file.isOpen()) << file.error().toStdString();
    QStringList failures;
    QObject::connect(&file, &WireTraceFile::failed,
                     [&failures](const QString &error) { failures << error; });
    goOnline();
    char buffer[4096];
    // Draining the pipe shows that the header and the open entry reached it before the reader goes
    // away.
    EXPECT_GT(::read(reader, buffer, sizeof buffer), 0);
    ::close(reader);
    // Two commands are sent after the reader closes, but failures holds a single message. The
    // failure is signalled once and the file then counts as closed.
    s.link.SendCommand("SET X");
    s.link.SendCommand("SET Y");
    EXPECT_EQ(failures, QStringList{QStringLiteral("cannot write the trace to %1: %2")
                                        .arg(fifo, QString::fromLocal8Bit(std::strerror(EPIPE)))});
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(file.error(), failures.value(0));
}

} // namespace
