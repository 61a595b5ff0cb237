#pragma once

#include <QString>

namespace klxctl {

// Standard output for results, standard error for messages and the progress line. The
// progress line is drawn only on a terminal and not with --quiet; a message or the end of
// the progress clears it first, so it never mixes with other text.
class Terminal
{
public:
    explicit Terminal(bool quiet);

    // A result line on standard output; control characters in it are shown escaped.
    void out(const QString &line);
    // "klxctl: " + text on standard error, likewise (its line breaks kept).
    void message(const QString &text);
    // A message saying what was done; none with --quiet.
    void note(const QString &text);
    void progress(const QString &text);
    void endProgress();
    bool drawsProgress() const { return progressOn_; }

private:
    bool quiet_ = false;
    bool progressOn_ = false;
    bool progressShown_ = false;
};

} // namespace klxctl
