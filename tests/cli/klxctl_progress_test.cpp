// The progress line of transfers: drawn on a terminal, absent when standard error is a pipe
// or with --quiet.
#include "cli_process.h"

#include <QSocketNotifier>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

namespace {

// A pseudo-terminal whose slave becomes klxctl's standard error.
class TerminalStderr
{
public:
    // The master is made non-blocking so drain() stops when nothing is waiting instead of hanging.
    // If openpty fails, both descriptors stay -1 and ok() reports it.
    TerminalStderr()
    {
        if (::openpty(&master_, &slave_, nullptr, nullptr, nullptr) == 0)
            ::fcntl(master_, F_SETFL, O_NONBLOCK);
    }
    // Closes whichever ends were opened; -1 marks an end that never was.
    ~TerminalStderr()
    {
        for (int fd : {master_, slave_}) {
            if (fd >= 0)
                ::close(fd);
        }
    }
    bool ok() const { return master_ >= 0; }

    // The modifier runs in the child between fork and exec, so only klxctl's descriptor 2 becomes
    // the terminal. slave_ is copied into a local so the lambda does not capture this.
    void attach(QProcess &p)
    {
        const int slave = slave_;
        p.setChildProcessModifier([slave] { ::dup2(slave, STDERR_FILENO); });
    }
    // Appends everything readable to text_ and returns all text so far, so the last call holds the
    // whole output. read returns -1 (EAGAIN) once the master is empty, which ends the loop.
    QByteArray drain()
    {
        char buffer[4096];
        ssize_t n = 0;
        while ((n = ::read(master_, buffer, sizeof buffer)) > 0)
            text_.append(buffer, n);
        return text_;
    }

private:
    int master_ = -1;
    int slave_ = -1;
    QByteArray text_;
};

class KlxctlProgress : public ::testing::Test
{
protected:
    // Runs an upload; returns what reached the terminal.
    QByteArray uploadOnTerminal(const QStringList &options)
    {
        TerminalStderr tty;
        EXPECT_TRUE(tty.ok());
        QProcess p;
        ctl.prepare(p,
                    QStringList{QStringLiteral("--simulator")} + options +
                        QStringList{QStringLiteral("upload"), ctl.file(QStringLiteral("a.qtd"))});
        tty.attach(p);
        QElapsedTimer clock;
        clock.start();
        p.start();
        // Keep the terminal drained while klxctl writes to it.
        waitFor(
            [&] {
                tty.drain();
                return p.state() == QProcess::NotRunning;
            },
            Klxctl::kRunMs);
        const CliResult r = Klxctl::finish(p, clock);
        EXPECT_EQ(r.exitCode, 0) << ::testing::PrintToString(r);
        // A last drain picks up whatever klxctl wrote after the final poll.
        return tty.drain();
    }

    Klxctl ctl;
};

TEST_F(KlxctlProgress, TerminalShowsTheProgressLineAndClearsIt)
{
    const QByteArray shown = uploadOnTerminal({});
    // Each update starts with \r so it overwrites the line before it; 28/28 is the last parameter
    // step.
    EXPECT_TRUE(shown.contains("\rParamater Upload. 28/28 (100%)")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("\rProgram Upload. 1/128 (0%)")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("\rProgram Upload. 128/128 (100%)")) << shown.toStdString();
    // Cleared before the line saying what was done, which is the last thing shown.
    const QByteArray done = "klxctl: uploaded all data of axes X and Y from the controller into " +
                            ctl.file(QStringLiteral("a.qtd")).toLocal8Bit();
    // "\x1b[K" erases to the end of the line, wiping the progress text. The terminal turns
    // klxctl's newline into "\r\n".
    EXPECT_TRUE(shown.endsWith("\r\x1b[K" + done + "\r\n")) << shown.toStdString();
}

TEST_F(KlxctlProgress, QuietOrPipedShowsNoProgress)
{
    // With --quiet even the line saying what was done stays off the terminal.
    EXPECT_EQ(uploadOnTerminal({QStringLiteral("--quiet")}), QByteArray());
    // run() gives klxctl a pipe for standard error, so only the line saying what was done arrives.
    const CliResult piped = ctl.run({QStringLiteral("--simulator"), QStringLiteral("upload"),
                                     ctl.file(QStringLiteral("b.qtd"))});
    EXPECT_EQ(piped.exitCode, 0);
    EXPECT_EQ(piped.err, QStringLiteral("klxctl: uploaded all data of axes X and Y from the "
                                        "controller into %1\n")
                             .arg(ctl.file(QStringLiteral("b.qtd"))));
}

} // namespace
