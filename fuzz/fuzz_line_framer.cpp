// The line framer fed the same bytes in chunks of any size gives the lines it gives for the
// whole stream at once; no line holds CR or LF or reaches the length limit.
#include "fuzz_support.h"

#include "link/line_framer.h"

using namespace klx;

// The first byte seeds the chunk sizes (1 to 16 bytes); the rest is the stream.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray stream = fuzzBytes(data + 1, size - 1);
    LineFramer whole;
    const LineFramer::Result all = whole.feed(stream);
    for (const QString &line : all.lines) {
        FUZZ_CHECK(line.size() < LineFramer::kLineLimit);
        FUZZ_CHECK(!line.contains(QLatin1Char('\r')) && !line.contains(QLatin1Char('\n')));
    }

    LineFramer chunked;
    QStringList lines;
    unsigned seed = data[0];
    for (qsizetype at = 0; at < stream.size();) {
        seed = seed * 1103515245u + 12345u;
        const qsizetype n = std::min<qsizetype>(1 + (seed >> 16) % 16, stream.size() - at);
        lines += chunked.feed(stream.mid(at, n)).lines;
        at += n;
    }
    FUZZ_CHECK(lines == all.lines);
    FUZZ_CHECK(chunked.hasPartial() == whole.hasPartial());
    return 0;
}
