/*
 * Tests the telnet layer beneath the network port, mostly as tables of cases, each checked under
 * SCOPED_TRACE. The Decoder is fed byte chunks and must split plain data from negotiation and
 * subnegotiation events however the stream is cut, and must keep no more than its bound of an
 * unfinished subnegotiation. The Options tables drive offer and receive step by step and compare
 * each reply byte for byte. Encoders and comPortValue are checked against hand-written bytes, then
 * device names are parsed and the extra reply wait is checked against round trips.
 */
#include "link/network_port.h"
#include "link/telnet_codec.h"
#include "link/telnet_options.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

using namespace klx;
using namespace klx::telnet;

namespace {

// Builds a byte string from ints so that tables can mix characters, 255 (IAC) and protocol
// constants in one list; each int is narrowed to char.
QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray out;
    for (const int b : list)
        out.append(char(b));
    return out;
}

// The chunks are fed in order to one decoder; data is what all of them yield together, and events
// must come in this order.
struct DecodeCase
{
    const char *name;
    QList<QByteArray> chunks;
    QByteArray data;
    QList<Event> events;
};

// Compares all three fields, so the event check below also catches a payload that differs only in
// one byte.
bool operator==(const Event &a, const Event &b)
{
    return a.verb == b.verb && a.option == b.option && a.payload == b.payload;
}

TEST(TelnetDecoder, SplitsDataFromNegotiationAcrossChunks)
{
    // In "baud reply cut in its middle" the payload keeps the reply code and value bytes but not
    // IAC SB, the option or IAC SE; in the doubled-IAC case 255 255 inside it becomes one 255.
    const QList<DecodeCase> cases{
        {"plain data", {"VER QT850KW\r"}, "VER QT850KW\r", {}},
        {"doubled IAC is one data byte", {bytes({'A', 255, 255, 'B'})}, bytes({'A', 255, 'B'}), {}},
        {"IAC IAC cut between chunks",
         {bytes({'A', 255}), bytes({255, 'B'})},
         bytes({'A', 255, 'B'}),
         {}},
        {"negotiation amid data",
         {bytes({'P', 255, kDo, kComPort, 'O', 255, kWill, kBinary, 'S'})},
         "POS",
         {Event{kDo, kComPort, {}}, Event{kWill, kBinary, {}}}},
        {"negotiation cut after the verb",
         {bytes({255, kDo}), bytes({kComPort, 'X'})},
         "X",
         {Event{kDo, kComPort, {}}}},
        {"baud reply cut in its middle",
         {bytes({255, kSb, kComPort, 101, 0, 0}), bytes({0x96, 0, 255, kSe, '\r'})},
         "\r",
         {Event{kSb, kComPort, bytes({101, 0, 0, 0x96, 0})}}},
        {"IAC doubled inside a subnegotiation",
         {bytes({255, kSb, kComPort, 106, 255, 255, 255, kSe})},
         {},
         {Event{kSb, kComPort, bytes({106, 255})}}},
        {"go-ahead and no-operation carry nothing",
         {bytes({'a', 255, 249, 'b', 255, 241})},
         "ab",
         {}},
    };
    for (const DecodeCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh decoder per case, so a command left half-read by one case cannot leak into the
        // next.
        Decoder d;
        QByteArray data;
        QList<Event> events;
        // Each chunk appends to the same data and events, so the expectations cover the whole
        // stream whatever the cut points.
        for (const QByteArray &chunk : c.chunks)
            d.feed(chunk, data, events);
        EXPECT_EQ(data, c.data);
        ASSERT_EQ(events.size(), c.events.size());
        for (qsizetype i = 0; i < events.size(); ++i)
            EXPECT_TRUE(events[i] == c.events[i]) << "event " << i;
    }
}

// A subnegotiation is kept up to its bound; a longer one is dropped and what follows is data
// again, so a server that never sends SE neither fills the memory nor swallows the replies.
TEST(TelnetDecoder, SubnegotiationBeyondItsBoundIsDroppedAndTheDataBehindItComesThrough)
{
    constexpr qsizetype kMax = Decoder::kMaxSubnegotiation;
    const QByteArray sb = bytes({255, kSb, kComPort});
    const QByteArray se = bytes({255, kSe});
    struct Case
    {
        const char *name;
        QByteArray stream;
        qsizetype payloadDelivered; // -1: no subnegotiation delivered
        QByteArray dataEnd;
        int dropped;
    };
    // With kMax bytes the payload is delivered whole; one more byte ('y') goes over the bound, the
    // subnegotiation is dropped and counted, and from that byte on everything, 'yz' and "VER\r",
    // is read as data.
    const QList<Case> cases{
        {"at the bound: delivered", sb + QByteArray(kMax, 'x') + se + "VER\r", kMax, "VER\r", 0},
        {"one byte over: dropped, the rest is data",
         sb + QByteArray(kMax, 'x') + "yz" + se + "VER\r", -1, "yzVER\r", 1},
        {"overflowing on a doubled IAC", sb + QByteArray(kMax, 'x') + bytes({255, 255}) + "V\r", -1,
         bytes({255, 'V', '\r'}), 1},
        {"never ended", sb + QByteArray(3 * kMax, 'x') + "\rPOS 1\r", -1, "\rPOS 1\r", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Decoder d;
        QByteArray data;
        QList<Event> events;
        // Feeds 1000-byte slices, so the bound is reached over many feed calls rather than within
        // one.
        for (qsizetype at = 0; at < c.stream.size(); at += 1000)
            d.feed(c.stream.mid(at, 1000), data, events);
        ASSERT_EQ(events.size(), c.payloadDelivered < 0 ? 0 : 1);
        if (c.payloadDelivered >= 0) {
            EXPECT_EQ(events[0].payload.size(), c.payloadDelivered);
        }
        EXPECT_TRUE(data.endsWith(c.dataEnd)) << data.right(10).toHex().toStdString();
        EXPECT_EQ(d.droppedSubnegotiations(), c.dropped);
        // Whether delivered or dropped, nothing may stay buffered afterwards.
        EXPECT_EQ(d.pendingBytes(), 0);
    }
}

TEST(TelnetDecoder, HoldsAtMostTheBoundWhileMegabytesOfAnEndlessSubnegotiationStream)
{
    Decoder d;
    QByteArray data;
    QList<Event> events;
    d.feed(bytes({255, kSb, kComPort}), data, events);
    // Every chunk opens a subnegotiation that never ends, with a doubled IAC in its data.
    const QByteArray chunk = QByteArray(64 * 1024, 'x') + bytes({255, 255, 255, kSb, kComPort});
    qsizetype most = 0;
    for (int i = 0; i < 128; ++i) { // 8 MB
        data.clear();
        d.feed(chunk, data, events);
        // The peak after each feed, not just the final value, must stay within the bound.
        most = std::max(most, d.pendingBytes());
    }
    EXPECT_LE(most, Decoder::kMaxSubnegotiation);
    EXPECT_TRUE(events.isEmpty());
    // One drop per chunk: each chunk ends the subnegotiation opened before it; the last one opened
    // is still pending here.
    EXPECT_EQ(d.droppedSubnegotiations(), 128);
    // reset clears both the pending bytes and the drop count.
    d.reset();
    EXPECT_EQ(d.pendingBytes(), 0);
    EXPECT_EQ(d.droppedSubnegotiations(), 0);
}

// The option state machine: only a request that changes an option is answered, and each
// option has a bounded number of answers.
TEST(TelnetOptions, AnswersOnlyChangesAndBoundsTheAnswers)
{
    constexpr quint8 kEcho = 1;
    constexpr quint8 kTerminalType = 24;
    struct Step
    {
        // Verb 0 routes the step to offer instead of receive.
        quint8 verb; // 0: this side offers `option`
        quint8 option;
        QByteArray reply;
    };
    struct Case
    {
        const char *name;
        QList<Step> steps;
    };
    const auto n = [](quint8 verb, quint8 option) { return negotiation(verb, option); };
    const QList<Case> cases{
        {"an accepted option is answered once",
         {{kDo, kBinary, n(kWill, kBinary)},
          {kDo, kBinary, {}},
          {kWill, kSuppressGoAhead, n(kDo, kSuppressGoAhead)},
          {kWill, kSuppressGoAhead, {}}}},
        {"a refused option is refused on each request",
         {{kDo, kTerminalType, n(kWont, kTerminalType)},
          {kDo, kTerminalType, n(kWont, kTerminalType)},
          {kWill, kEcho, n(kDont, kEcho)},
          {kDont, kEcho, {}}}},
        {"the server's answer to our offer is taken silently",
         {{0, kComPort, n(kWill, kComPort)}, {kDo, kComPort, {}}, {0, kComPort, {}}}},
        {"an offer refused",
         {{0, kComPort, n(kWill, kComPort)}, {kDont, kComPort, {}}, {kDont, kComPort, {}}}},
        {"an option turned off and on again",
         {{kWill, kSuppressGoAhead, n(kDo, kSuppressGoAhead)},
          {kWont, kSuppressGoAhead, n(kDont, kSuppressGoAhead)},
          {kWont, kSuppressGoAhead, {}},
          {kWill, kSuppressGoAhead, n(kDo, kSuppressGoAhead)}}},
        {"the server may not perform Com Port Control", {{kWill, kComPort, n(kDont, kComPort)}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The first set is what this side will do when asked (DO binary is answered WILL), the
        // second what it lets the server do; ComPort is only in the first, so a server WILL
        // ComPort is answered DONT.
        Options o({kBinary, kSuppressGoAhead, kComPort}, {kBinary, kSuppressGoAhead});
        for (qsizetype i = 0; i < c.steps.size(); ++i) {
            const Step &s = c.steps[i];
            const QByteArray out = s.verb == 0 ? o.offer(s.option) : o.receive(s.verb, s.option);
            EXPECT_EQ(out, s.reply) << "step " << i;
        }
    }

    // Terminal type is in neither set, so each alternating DO and WILL is refused until its
    // answers run out; every later request is only counted as ignored.
    Options o({kBinary}, {});
    int answers = 0;
    for (int i = 0; i < 1000; ++i)
        answers += o.receive(i % 2 ? kDo : kWill, kTerminalType).isEmpty() ? 0 : 1;
    EXPECT_EQ(answers, Options::kAnswersPerOption);
    EXPECT_EQ(o.ignored(kTerminalType), 1000 - Options::kAnswersPerOption);
    // The exhausted budget belongs to terminal type alone; binary is still answered.
    EXPECT_TRUE(o.receive(kDo, kBinary) == n(kWill, kBinary)); // other options keep theirs
    o.reset();
    // reset turns binary back to No and clears the ignored counts.
    EXPECT_EQ(o.local(kBinary), Options::State::No);
    EXPECT_EQ(o.ignored(kTerminalType), 0);
}

TEST(TelnetEncoding, CommandsAndDataAsTheServerReadsThem)
{
    EXPECT_EQ(escape(bytes({'A', 255, 'B'})), bytes({'A', 255, 255, 'B'}));
    EXPECT_EQ(negotiation(kWill, kComPort), bytes({255, 251, 44}));
    // 38400 = 0x00009600, four bytes in network order.
    EXPECT_EQ(comPortCommand(kSetBaudRate, 38400),
              bytes({255, 250, 44, 1, 0x00, 0x00, 0x96, 0x00, 255, 240}));
    // Data size is a single value byte, where the baud rate takes four.
    EXPECT_EQ(comPortCommand(kSetDataSize, 8), bytes({255, 250, 44, 2, 8, 255, 240}));
    // A value byte of 255 is doubled like data.
    EXPECT_EQ(comPortCommand(kSetBaudRate, 0xFF),
              bytes({255, 250, 44, 1, 0, 0, 0, 255, 255, 255, 240}));
    // 0x0001C200 is 115200; a 101 reply with only two value bytes, or an empty one, yields
    // nullopt.
    EXPECT_EQ(comPortValue(bytes({101, 0, 1, 0xC2, 0x00})), std::optional<quint32>(115200));
    EXPECT_EQ(comPortValue(bytes({102, 8})), std::optional<quint32>(8));
    EXPECT_EQ(comPortValue(bytes({101, 0, 0})), std::nullopt);
    EXPECT_EQ(comPortValue({}), std::nullopt);
}

TEST(NetworkDevice, NamesAreReadOrRefused)
{
    struct Case
    {
        const char *device;
        bool valid;
        bool comPort;
        const char *host;
        int port;
    };
    // The scheme is matched in any case, a trailing slash is allowed and brackets are stripped
    // from an IPv6 host; a missing host or port, port 0 or 70000 and any scheme besides rfc2217
    // and tcp are refused.
    const Case cases[] = {
        {"rfc2217://plant-ds3:4001", true, true, "plant-ds3", 4001},
        {"RFC2217://10.1.2.3:7000/", true, true, "10.1.2.3", 7000},
        {"tcp://localhost:2000", true, false, "localhost", 2000},
        {"rfc2217://[fe80::1]:4001", true, true, "fe80::1", 4001},
        {"rfc2217://host", false, false, "", 0},
        {"rfc2217://host:0", false, false, "", 0},
        {"rfc2217://host:70000", false, false, "", 0},
        {"tcp://:4001", false, false, "", 0},
        {"telnet://host:23", false, false, "", 0},
        {"/dev/ttyUSB0", false, false, "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.device);
        const QString device = QString::fromLatin1(c.device);
        const std::optional<NetworkAddress> a = parseNetworkDevice(device);
        ASSERT_EQ(a.has_value(), c.valid);
        // Invalid names have no fields to check; valid ones must also pass isNetworkDevice.
        if (!a)
            continue;
        EXPECT_TRUE(isNetworkDevice(device));
        EXPECT_EQ(a->comPortControl, c.comPort);
        EXPECT_EQ(a->host, QString::fromLatin1(c.host));
        EXPECT_EQ(a->port, c.port);
    }
    EXPECT_FALSE(isNetworkDevice(QStringLiteral("/dev/pts/3")));
}

TEST(ReplyWaits, WidenedByTheRoundTripInTicksAndBounded)
{
    // The round trip is rounded up to the next multiple of 10 ms (11 gives 20, 104 gives 110) and
    // capped at 500; zero adds nothing.
    const std::pair<int, int> cases[] = {{0, 0},     {1, 10},    {10, 10},   {11, 20},
                                         {104, 110}, {499, 500}, {500, 500}, {3000, 500}};
    for (const auto &[roundTrip, extra] : cases)
        EXPECT_EQ(extraReplyWaitMs(roundTrip), extra) << roundTrip << " ms";
}

} // namespace
