#include "terminal.h"

#include "core/printable_text.h"

#include <cstdio>
#include <unistd.h>

namespace klxctl {

namespace {

void put(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

Terminal::Terminal(bool quiet) : quiet_(quiet), progressOn_(!quiet && ::isatty(STDERR_FILENO) == 1)
{}

// Results and messages carry the controller's text (its firmware text, replies): a control
// character in it is shown escaped, so a controller cannot drive the terminal.
void Terminal::out(const QString &line)
{
    endProgress();
    put(stdout, klx::escapeControls(line) + QLatin1Char('\n'));
}

void Terminal::message(const QString &text)
{
    endProgress();
    put(stderr, QStringLiteral("klxctl: ") +
                    klx::escapeControls(
                        QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), true) +
                    QLatin1Char('\n'));
}

void Terminal::note(const QString &text)
{
    if (!quiet_)
        message(text);
}

void Terminal::progress(const QString &text)
{
    if (!progressOn_)
        return;
    // Carriage return and erase to the end of the line: the line is redrawn in place.
    put(stderr, QStringLiteral("\r") + text + QStringLiteral("\x1b[K"));
    progressShown_ = true;
}

void Terminal::endProgress()
{
    if (!progressShown_)
        return;
    put(stderr, QStringLiteral("\r\x1b[K"));
    progressShown_ = false;
}

} // namespace klxctl
