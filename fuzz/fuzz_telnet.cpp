// The Telnet codec of the device servers: the same bytes in chunks of any size decode as the
// whole stream does; an unfinished subnegotiation never holds more than its bound; escaped
// data and subnegotiations come back as they were sent; the option negotiation answers each
// option a bounded number of times, whatever the server asks.
#include "fuzz_support.h"

#include "link/telnet_codec.h"
#include "link/telnet_options.h"

#include <array>

using namespace klx;
using namespace klx::telnet;

namespace {

bool sameEvents(const QList<Event> &a, const QList<Event> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].verb != b[i].verb || a[i].option != b[i].option || a[i].payload != b[i].payload)
            return false;
    return true;
}

// Decodes `stream` in chunks of 1 to 64 bytes drawn from `seed`, checking the bound as it goes.
void decodeChunked(const QByteArray &stream, unsigned seed, QByteArray &data, QList<Event> &events,
                   Decoder &d)
{
    for (qsizetype at = 0; at < stream.size();) {
        seed = seed * 1103515245u + 12345u;
        const qsizetype n = std::min<qsizetype>(1 + (seed >> 16) % 64, stream.size() - at);
        d.feed(stream.mid(at, n), data, events);
        FUZZ_CHECK(d.pendingBytes() <= Decoder::kMaxSubnegotiation);
        at += n;
    }
}

void checkDecoding(const QByteArray &stream, unsigned seed)
{
    Decoder whole;
    QByteArray data;
    QList<Event> events;
    whole.feed(stream, data, events);
    FUZZ_CHECK(whole.pendingBytes() <= Decoder::kMaxSubnegotiation);
    FUZZ_CHECK(data.size() <= stream.size());
    for (const Event &e : events)
        FUZZ_CHECK(e.payload.size() <= Decoder::kMaxSubnegotiation);

    Decoder chunked;
    QByteArray chunkData;
    QList<Event> chunkEvents;
    decodeChunked(stream, seed, chunkData, chunkEvents, chunked);
    FUZZ_CHECK(chunkData == data);
    FUZZ_CHECK(sameEvents(chunkEvents, events));
    FUZZ_CHECK(chunked.droppedSubnegotiations() == whole.droppedSubnegotiations());
}

// The stream as data, and its head as a subnegotiation, sent and decoded again.
void checkRoundTrip(const QByteArray &stream, unsigned seed)
{
    Decoder d;
    QByteArray data;
    QList<Event> events;
    decodeChunked(escape(stream), seed, data, events, d);
    FUZZ_CHECK(data == stream);
    FUZZ_CHECK(events.isEmpty());

    const QByteArray payload = stream.left(Decoder::kMaxSubnegotiation);
    // Option 255 would read as an IAC: no option this side sends.
    const quint8 option = stream.isEmpty() ? kComPort : quint8(stream[0]) % 255;
    data.clear();
    decodeChunked(subnegotiation(option, payload) + escape(stream), seed, data, events, d);
    FUZZ_CHECK(events.size() == 1);
    FUZZ_CHECK(events[0].verb == kSb && events[0].option == option);
    FUZZ_CHECK(events[0].payload == payload);
    FUZZ_CHECK(data == stream);
}

// Every negotiation of the stream answered as the network port answers it.
void checkNegotiation(const QByteArray &stream)
{
    Decoder d;
    QByteArray data;
    QList<Event> events;
    d.feed(stream, data, events);
    Options o({kBinary, kSuppressGoAhead, kComPort}, {kBinary, kSuppressGoAhead});
    std::array<int, 256> answers{};
    QByteArray previous;
    for (const Event &e : events) {
        const QByteArray reply = e.verb == kSb ? QByteArray() : o.receive(e.verb, e.option);
        if (reply.isEmpty())
            continue;
        FUZZ_CHECK(reply.size() == 3 && quint8(reply[2]) == e.option);
        FUZZ_CHECK(++answers[e.option] <= Options::kAnswersPerOption);
        // The same request again is answered only when it was refused: no ping-pong.
        const QByteArray again = o.receive(e.verb, e.option);
        const bool refused = (e.verb == kDo && quint8(reply[1]) == kWont) ||
                             (e.verb == kWill && quint8(reply[1]) == kDont);
        FUZZ_CHECK(again.isEmpty() || (refused && again == reply));
        if (!again.isEmpty())
            FUZZ_CHECK(++answers[e.option] <= Options::kAnswersPerOption);
    }
}

} // namespace

// The first byte seeds the chunk sizes; the rest is the stream.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray stream = fuzzBytes(data + 1, size - 1);
    checkDecoding(stream, data[0]);
    checkRoundTrip(stream, data[0]);
    checkNegotiation(stream);
    return 0;
}
