#pragma once

#include <QByteArray>
#include <QStringList>

namespace klx {

// Cuts the received character stream into reply lines: a line ends at CR (not part of it),
// LF is dropped wherever it occurs, and a line that reaches 50 characters before its CR is
// dropped (the characters after it start a new line). The unfinished line is kept between
// chunks; the link decides how long it may wait for its CR.
class LineFramer
{
public:
    static constexpr int kLineLimit = 50;

    struct Result
    {
        QStringList lines;      // complete lines, in order, without CR
        bool lineEnded = false; // a line ended (dispatched or dropped) inside this chunk
        // Lines dropped at the limit, each with the number of complete lines before it.
        QList<QPair<int, QString>> tooLong;
    };

    Result feed(const QByteArray &bytes);
    bool hasPartial() const { return !line_.isEmpty(); }
    QString partial() const { return QString::fromLatin1(line_); }
    void clear() { line_.clear(); }

private:
    QByteArray line_;
};

} // namespace klx
