/*
 * Splits received bytes into CR-ended lines, carrying the unfinished line in line_ from one feed
 * to the next.
 */
#include "link/line_framer.h"

namespace klx {

LineFramer::Result LineFramer::feed(const QByteArray &bytes)
{
    Result r;
    for (const char c : bytes) {
        if (c == '\n')
            continue;
        if (c == '\r') {
            r.lines.append(QString::fromLatin1(line_));
            line_.clear();
            r.lineEnded = true;
            continue;
        }
        line_.append(c);
        // A line reaching 50 characters is dropped. It is recorded with the number of complete
        // lines before it, so the caller can trace it in its place.
        if (line_.size() >= kLineLimit) {
            r.tooLong.append({int(r.lines.size()), QString::fromLatin1(line_)});
            line_.clear();
            r.lineEnded = true;
        }
    }
    return r;
}

} // namespace klx
