/*
 * Tests Link and PollCycle against the fake port from LinkFixture, which the tests drive through
 * port, feed variants, responder, raise and roundTrip. The areas covered are sending, assembling
 * lines across bursts and per-line deadlines, routing replies, port events, waits that keep the
 * event loop running, register exchanges with three tries and echo matching, CommandBracket, and
 * flushing. Tests check the effects of feedNow straight away but wait for those of feed, while
 * feedUnreported leaves bytes waiting for the link to find. goOnline comes first wherever a test
 * needs the link on line.
 */
#include "core/strings.h"
#include "support/link_fixture.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

#include <cctype>

using namespace klx;

namespace {

class LinkTest : public ::testing::Test, public LinkFixture
{};

TEST_F(LinkTest, SendCommandOffLineSendsNothing)
{
    // The port is open but the session is not on line: SendCommand still reports success and
    // writes nothing.
    s.link.openPort(1, QStringLiteral("9600"));
    EXPECT_TRUE(s.link.SendCommand(QStringLiteral("POS")));
    EXPECT_TRUE(port->writes.isEmpty());
}

// Stale bytes are waiting and a reply line has begun. SendCommand must discard input and forget
// the started line, so the CR fed afterwards completes an empty line, not "POS 0000".
TEST_F(LinkTest, SendCommandDiscardsWaitingInputAndWritesTextAndCr)
{
    goOnline();
    port->feedUnreported("stale");
    port->feedNow("POS 0000"); // unfinished line of an earlier request
    EXPECT_TRUE(s.link.SendCommand(QStringLiteral("SPD")));
    ASSERT_EQ(port->writes.size(), 1);
    EXPECT_EQ(port->writes[0], QByteArray("SPD\r"));
    EXPECT_GE(port->discardsIn, 1);
    QStringList seen;
    QObject::connect(&s.link, &Link::lineReceived, [&](const QString &l) { seen << l; });
    port->feedNow("\r");
    EXPECT_EQ(seen, QStringList{QString()}); // the old start was thrown away
}

TEST_F(LinkTest, LineWhoseCrComesInALaterBurstIsDispatchedWhole)
{
    goOnline();
    QStringList seen;
    QObject::connect(&s.link, &Link::lineReceived, [&](const QString &l) { seen << l; });
    // The reply is split over three bursts ending in CRLF. One line must come out, with no LF in
    // it.
    port->feed("IXS X");
    port->feed("5,C50");
    port->feed("00010\r\n");
    ASSERT_TRUE(waitFor([&] { return !seen.isEmpty(); }));
    EXPECT_EQ(seen, QStringList{"IXS X5,C5000010"});
}

// Lines named like register replies, sent while no exchange waits for them, are reported as
// discarded in arrival order. Lower case and empty lines do not count as register replies.
TEST_F(LinkTest, RegisterRepliesThatNoRequestAwaitsAreDiscarded)
{
    QStringList discarded;
    QObject::connect(&s.link, &Link::registerReplyDiscarded,
                     [&](const QString &l) { discarded << l; });
    const QStringList cases{"IXS X5", "IHS XE6", "IXR X0,00000001", "IHR X1"};
    for (const QString &line : cases)
        s.link.DispatchReply(line);
    s.link.DispatchReply(QStringLiteral("ixs lower case"));
    s.link.DispatchReply(QString());
    EXPECT_EQ(discarded, cases);
}

TEST_F(LinkTest, RouterHandsVersionLinesToTheVersionReply)
{
    QString applied;
    s.hooks.applyModel = [&](const QString &m) { applied = m; };
    s.state.AwaitingVersion = true;
    // Character 22 is the axis code, character 24 the USB code.
    s.link.DispatchReply(QStringLiteral("VER KLX-1RT V1.00").leftJustified(21) + "1 1");
    EXPECT_TRUE(s.state.VersionReceived);
    EXPECT_TRUE(s.state.PortOnline);
    EXPECT_EQ(applied, QStringLiteral("QT830KW"));
}

// An unfinished line is dropped when its CR does not come in time. It is no cycle of the
// poll: the count of cycles without a POS reply stays, and the link stays open even when
// the count is at its last.
TEST_F(LinkTest, UnfinishedLineIsDroppedWithoutCountingACycle)
{
    // Runs with counts 0, 3 and 5. Each pass goes on line again and disconnects its lambdas at the
    // end, because they capture locals of that pass by reference.
    for (const int count : {0, 3, 5}) {
        SCOPED_TRACE(count);
        goOnline();
        s.state.NoReplyCount = count;
        QStringList seen;
        int dropped = 0;
        const auto c1 =
            QObject::connect(&s.link, &Link::lineReceived, [&](const QString &l) { seen << l; });
        const auto c2 = QObject::connect(&s.link, &Link::lineDropped, [&] { ++dropped; });
        port->feedNow("POS 00000001");
        ASSERT_TRUE(waitFor([&] { return dropped == 1; }));
        // Waiting three deadlines more shows that the drop causes nothing later: no cycle counted,
        // no close, no error label.
        runEvents(3 * Link::kLineCompleteMs);
        EXPECT_EQ(s.state.NoReplyCount, count);
        EXPECT_TRUE(s.state.PortOnline);
        EXPECT_TRUE(port->isOpen());
        EXPECT_TRUE(s.main.lblError[0].text.isEmpty());
        port->feedNow("0,00000002\r"); // the rest starts a new line that no handler knows
        EXPECT_EQ(seen, QStringList{"0,00000002"});
        QObject::disconnect(c1);
        QObject::disconnect(c2);
    }
}

// The rest of the line is waiting unreported when the deadline comes. The link must still read it
// and complete the POS reply, which resets the count of unanswered cycles from 3 to 0 and marks
// step 0 answered.
TEST_F(LinkTest, CharactersWaitingAtTheDeadlineStillCompleteTheLine)
{
    goOnline();
    s.state.NoReplyCount = 3;
    port->feedNow("POS 00000001,0000");
    port->feedUnreported("0002\r");
    ASSERT_TRUE(waitFor([&] { return s.state.NoReplyCount == 0; }));
    EXPECT_TRUE(s.state.StepAnswered[0]);
}

// The first line completes about a third of the way into its deadline. The "SPD 0000" that follows
// in the same burst must get a full deadline of its own, measured from its arrival, which t checks
// within 5 ms.
TEST_F(LinkTest, LineStartedAfterACompleteOneGetsItsOwnDeadline)
{
    constexpr int kDeadline = 1000; // long, so a slow machine cannot reach it by accident
    s.link.setLineCompleteMs(kDeadline);
    goOnline();
    s.state.NoReplyCount = 2;
    int dropped = 0;
    QObject::connect(&s.link, &Link::lineDropped, [&] { ++dropped; });
    port->feedNow("POS 0");
    runEvents(kDeadline / 3);
    ASSERT_EQ(dropped, 0);
    QElapsedTimer t;
    t.start();
    port->feedNow("0000001,00000002\rSPD 0000");
    EXPECT_EQ(s.state.NoReplyCount, 0);
    ASSERT_TRUE(waitFor([&] { return dropped == 1; }));
    EXPECT_GE(t.elapsed(), kDeadline - 5);
}

struct PortEventCase
{
    CommEvent event;
    const char *code;
    const char *text;
    // Whether the event takes the link off line and stops polling.
    bool closes;
};

class PortEventTest : public LinkTest, public ::testing::WithParamInterface<PortEventCase>
{};

TEST_P(PortEventTest, ShowsCodeAndClosesWhereTheEventBreaksTheLink)
{
    goOnline();
    // The expected code and text must appear even though an error is already marked as shown.
    s.state.ErrorShown[0] = true; // written whatever stands on the line
    s.poll.startPolling();
    port->raise(GetParam().event);
    EXPECT_EQ(s.main.lblError[0].text, QString::fromLatin1(GetParam().code));
    EXPECT_EQ(s.main.lblError[1].text, QString::fromUtf8(GetParam().text));
    EXPECT_TRUE(s.state.ErrorLabelHeld);
    EXPECT_EQ(s.state.PortOnline, !GetParam().closes);
    EXPECT_EQ(s.poll.isPolling(), !GetParam().closes);
    EXPECT_EQ(s.main.lblOnLine.text,
              GetParam().closes ? QStringLiteral("Off Line") : QStringLiteral("On Line"));
}

// Only a break and a full send buffer close the link; the other events just show their code and
// text.
INSTANTIATE_TEST_SUITE_P(
    Events, PortEventTest,
    ::testing::Values(PortEventCase{CommEvent::Break, "401", "Break signal was received.", true},
                      PortEventCase{CommEvent::Overrun, "403", "Port Overrun error", false},
                      PortEventCase{CommEvent::Parity, "405", "Parity error", false},
                      PortEventCase{CommEvent::SendBufferFull, "406", "Send buffer Full", true},
                      PortEventCase{CommEvent::ControlBlock, "407",
                                    "Device control block of Port was received.", false}));

// LinkLost must clear the driving and program flags, stop polling, close the port, and show Off
// Line in all three windows.
TEST_F(LinkTest, LinkLostClearsDrivingAndProgramFlags)
{
    goOnline();
    s.state.Driving = {true, true};
    s.state.ProgramRunFlag = true;
    s.poll.startPolling();
    s.poll.LinkLost();
    EXPECT_EQ(s.state.Driving, (std::array<bool, 2>{false, false}));
    EXPECT_FALSE(s.state.ProgramRunFlag);
    EXPECT_FALSE(s.poll.isPolling());
    EXPECT_FALSE(port->isOpen());
    EXPECT_EQ(s.parameter.lblOnLine.text, QStringLiteral("Off Line"));
    EXPECT_EQ(s.prgEdit.lblOnLine.text, QStringLiteral("Off Line"));
    EXPECT_EQ(s.io.lblOnLine.text, QStringLiteral("Off Line"));
}

TEST_F(LinkTest, WaitPollSettledWithoutOutstandingPollReturnsAtOnce)
{
    QElapsedTimer t;
    t.start();
    s.poll.WaitPollSettled();
    // With no reply pending, the call must return in less than half of kSettleMs.
    EXPECT_LT(t.elapsed(), PollCycle::kSettleMs / 2);
    EXPECT_FALSE(s.state.ReplyTimedOut);
}

// The first call ends when the fed INR line answers step 6. The second call waits for step 8,
// which no line answers, so it runs the full kSettleMs and sets ReplyTimedOut. ReplyPending is
// still true from the first part.
TEST_F(LinkTest, WaitPollSettledEndsWhenThePollIsAnsweredOrAfterItsLimit)
{
    goOnline();
    s.state.ReplyPending = true;
    s.state.PendingStep = 6;
    s.state.StepAnswered[6] = false;
    port->feed("INR X0000  0000\r");
    s.poll.WaitPollSettled();
    EXPECT_TRUE(s.state.StepAnswered[6]);
    EXPECT_FALSE(s.state.ReplyTimedOut);

    s.state.PendingStep = 8;
    QElapsedTimer t;
    t.start();
    s.poll.WaitPollSettled();
    EXPECT_TRUE(s.state.ReplyTimedOut);
    EXPECT_GE(t.elapsed(), PollCycle::kSettleMs - 5);
}

// A 5 ms timer ticking at least 3 times during WaitMs(60) shows that the wait keeps the event loop
// running. The margins of 58 and 2 ms allow for timer rounding.
TEST_F(LinkTest, WaitsSleepInTheEventLoop)
{
    int ticks = 0;
    QTimer other;
    QObject::connect(&other, &QTimer::timeout, [&] { ++ticks; });
    other.start(5);
    QElapsedTimer t;
    t.start();
    s.link.WaitMs(60);
    EXPECT_GE(t.elapsed(), 58);
    EXPECT_GE(ticks, 3); // other handlers ran meanwhile
    t.restart();
    s.link.ShortWait();
    EXPECT_GE(t.elapsed(), Link::kShortWaitMs - 2);
}

// Register commands: acknowledged, acknowledged on a later try, never, or cancelled.
TEST_F(LinkTest, ExchangeRegisterAcceptsTheExpectedNames)
{
    goOnline();
    // The write accepts either name, so the IHS echo ends the exchange after a single send.
    port->responder = [](const QByteArray &line) -> QByteArray {
        return line.startsWith("IXS") ? "IHS X5\r" : QByteArray();
    };
    const RegisterResult r = s.link.exchangeRegister(RegisterRequest::write(
        QStringLiteral("IXS X5,C5000010"), {QStringLiteral("IXS"), QStringLiteral("IHS")}));
    EXPECT_EQ(r.outcome, RegisterOutcome::Accepted);
    EXPECT_EQ(r.reply, QStringLiteral("IHS X5"));
    EXPECT_EQ(port->writes.size(), 1);
}

TEST_F(LinkTest, ExchangeRegisterTriesThreeTimes)
{
    goOnline();
    int calls = 0;
    // The first two answers name another command and register, so they are ignored and only the
    // third send is accepted. With no responder afterwards, all three tries run out and the result
    // is NoReply.
    port->responder = [&](const QByteArray &) -> QByteArray {
        return ++calls == 3 ? "IXR X0,00000001\r" : "IHS X0\r";
    };
    RegisterResult r = s.link.exchangeRegister(RegisterRequest::read(QStringLiteral("IXR X0")));
    EXPECT_EQ(r.outcome, RegisterOutcome::Accepted);
    EXPECT_EQ(port->writes.size(), 3);
    EXPECT_EQ(r.reply, QStringLiteral("IXR X0,00000001"));
    EXPECT_EQ(r.value, QStringLiteral("00000001"));

    port->writes.clear();
    port->responder = nullptr;
    r = s.link.exchangeRegister(RegisterRequest::read(QStringLiteral("IXR X1")));
    EXPECT_EQ(r.outcome, RegisterOutcome::NoReply);
    EXPECT_EQ(port->writes.size(), 3);
}

// A controller behind a device server answers a round trip later: the reply wait takes the
// round trip the port measured, so the first answer is not given up and asked again.
TEST_F(LinkTest, RegisterWaitWidensByThePortsRoundTrip)
{
    struct Case
    {
        int roundTrip;
        int extra;
        bool oneSend;
    };
    // A round trip of 0 adds no wait, and 300 adds 300 ms. The answer comes after 150 ms, so only
    // the widened wait takes it on the first send. ClosePort lets the next pass start from a fresh
    // goOnline.
    for (const Case c : {Case{0, 0, false}, Case{300, 300, true}}) {
        SCOPED_TRACE(c.roundTrip);
        port->roundTrip = c.roundTrip;
        goOnline();
        EXPECT_EQ(s.link.extraReplyWaitMs(), c.extra);
        port->writes.clear();
        port->responder = [this](const QByteArray &) -> QByteArray {
            // The port is the timer's context, so the delayed feed is dropped if the port goes
            // away first.
            QTimer::singleShot(150, port, [this] { port->feedNow("IXR X0,00000001\r"); });
            return {};
        };
        const RegisterResult r =
            s.link.exchangeRegister(RegisterRequest::read(QStringLiteral("IXR X0")));
        EXPECT_EQ(r.outcome, RegisterOutcome::Accepted);
        if (c.oneSend)
            EXPECT_EQ(port->writes.size(), 1);
        else
            EXPECT_GE(port->writes.size(), 2); // the 100 ms try ended before the answer
        s.link.ClosePort();
    }
}

TEST_F(LinkTest, ExchangeRegisterEndsAtOnceOnCancel)
{
    goOnline();
    bool cancel = false;
    // Cancel is requested from inside the first send, so the exchange must stop after one write
    // and well before all tries have run.
    port->responder = [&](const QByteArray &) {
        cancel = true; // the operator's cancel, while the first try waits
        return QByteArray();
    };
    QElapsedTimer t;
    t.start();
    const RegisterResult r = s.link.exchangeRegister(
        RegisterRequest::read(QStringLiteral("IXR X1")), [&] { return cancel; });
    EXPECT_EQ(r.outcome, RegisterOutcome::Cancelled);
    EXPECT_EQ(port->writes.size(), 1);
    EXPECT_LT(t.elapsed(), Link::kRegisterTryMs * Link::kRegisterTries);
}

// A reply is taken for the request only when it echoes the request's axis and register; a
// late answer to an earlier register is waited past, an unreadable value is asked again.
struct EchoCase
{
    const char *name;
    const char *request;
    QList<QByteArray> replies; // the answers to the first, second and third send
    RegisterOutcome outcome;
    // sends is the expected number of writes. value is the extracted value, empty when nothing was
    // accepted.
    int sends;
    const char *value;
};

class RegisterEchoTest : public LinkTest, public ::testing::WithParamInterface<EchoCase>
{};

TEST_P(RegisterEchoTest, MatchesTheReplyToItsRequest)
{
    const EchoCase &c = GetParam();
    goOnline();
    int send = 0;
    // Each send receives the next scripted answer, and nothing once the list runs out.
    port->responder = [&](const QByteArray &) {
        return send < c.replies.size() ? c.replies[send++] : QByteArray();
    };
    const QString request = QString::fromLatin1(c.request);
    // IXR requests are reads; any other request is a write that accepts an echo under either IXS
    // or IHS.
    const RegisterRequest rq = request.startsWith("IXR")
                                   ? RegisterRequest::read(request)
                                   : RegisterRequest::write(request, {"IXS", "IHS"});
    const RegisterResult r = s.link.exchangeRegister(rq);
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(port->writes.size(), c.sends);
    EXPECT_EQ(r.value, QString::fromLatin1(c.value));
}

// Acceptance needs the same axis and register number. A leading zero in the echo is accepted and
// blanks around the value are trimmed. A value with too few digits is asked for again, and a value
// that is never readable ends as Malformed after three sends.
INSTANTIATE_TEST_SUITE_P(
    Replies, RegisterEchoTest,
    ::testing::Values(
        EchoCase{"late reply of the previous register, then the right one",
                 "IXR X73",
                 {"IXR X72,00000001\rIXR X73,00000002\r"},
                 RegisterOutcome::Accepted,
                 1,
                 "00000002"},
        EchoCase{"only late replies",
                 "IXR X73",
                 {"IXR X72,00000001\r", "IXR X72,1\r", "\r"},
                 RegisterOutcome::NoReply,
                 3,
                 ""},
        EchoCase{"a flood of another register",
                 "IXR X5",
                 {"IXR X0,FFFFFFFF\rIXR X0,FFFFFFFF\rIXR X0,FFFFFFFF\r"},
                 RegisterOutcome::NoReply,
                 3,
                 ""},
        EchoCase{
            "the other axis", "IXR Y5", {"IXR X5,00000001\r"}, RegisterOutcome::NoReply, 3, ""},
        EchoCase{"a leading zero in the echo",
                 "IXR X5",
                 {"IXR X05,0000000A\r"},
                 RegisterOutcome::Accepted,
                 1,
                 "0000000A"},
        EchoCase{"blanks around the value",
                 "IXR X1",
                 {"IXR X1, C5000007 \r"},
                 RegisterOutcome::Accepted,
                 1,
                 "C5000007"},
        EchoCase{"too few digits, then good",
                 "IXR Y9",
                 {"IXR Y9,FFFFF\r", "IXR Y9,000FFFFF\r"},
                 RegisterOutcome::Accepted,
                 2,
                 "000FFFFF"},
        EchoCase{"never a readable value",
                 "IXR X21",
                 {"IXR X21,F-FFFFF\r", "IXR X21,F-FFFFF\r", "IXR X21,F-FFFFF\r"},
                 RegisterOutcome::Malformed,
                 3,
                 ""},
        EchoCase{"no comma", "IXR X0", {"IXRC5000005\r"}, RegisterOutcome::NoReply, 3, ""},
        EchoCase{"late acknowledgement of the previous write",
                 "IXS X6,00000001",
                 {"IXS X5,00000000\r"},
                 RegisterOutcome::NoReply,
                 3,
                 ""},
        EchoCase{"parameter write acknowledged by the other name",
                 "IHS XE6,000A",
                 {"IXS XE6,000A\r"},
                 RegisterOutcome::Accepted,
                 1,
                 ""}),
    [](const auto &info) {
        // gtest names may hold only letters, digits and underscores, so every other character
        // becomes '_'; for example "the other axis" becomes "the_other_axis".
        std::string n = info.param.name;
        for (char &ch : n)
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return n;
    });

// Inside the bracket polling is stopped, and send takes at least CommandWait (25 ms here, checked
// as 23 ms or more). Leaving the bracket restarts polling only while on line, so after
// ShowOnLine(s, false) polling stays off.
TEST_F(LinkTest, CommandBracketStopsPollingAndRestartsOnlyWhenOnLine)
{
    goOnline();
    s.state.CommandWait = 25;
    s.poll.startPolling();
    {
        CommandBracket b(s.poll);
        EXPECT_FALSE(s.poll.isPolling());
        QElapsedTimer t;
        t.start();
        b.send(QStringLiteral("STO X"));
        EXPECT_GE(t.elapsed(), 23);
    }
    EXPECT_TRUE(s.poll.isPolling());
    EXPECT_EQ(port->writtenLines().last(), QStringLiteral("STO X"));

    ShowOnLine(s, false);
    {
        CommandBracket b(s.poll);
        b.sendOnly(QStringLiteral("RST"));
    }
    EXPECT_FALSE(s.poll.isPolling());
}

TEST_F(LinkTest, FlushPortThrowsAwayWhatIsWaiting)
{
    goOnline();
    // A complete POS line and the beginning of a VER reply are both waiting when FlushPort runs.
    // The model name keeps the value goOnline gave it, and the later " KLX 1\r" completes no
    // version reply.
    port->feed("POS 00000001,00000002\r");
    s.state.AwaitingVersion = true;
    port->feedNow("VER");
    s.link.FlushPort();
    EXPECT_TRUE(s.state.ModelName == QStringLiteral("QT850KW"));
    port->feedNow(" KLX 1\r");
    EXPECT_FALSE(s.state.VersionReceived);
}

} // namespace
