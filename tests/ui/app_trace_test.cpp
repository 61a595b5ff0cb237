// klx --trace FILE on targets that cannot take the trace: told at once instead of waiting
// for a reader, and a reader that goes away is told too, while klx goes on.
#include "application.h"
#include "sim/core/controller.h"
#include "support/scripted_prompter.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace klx;

namespace {

class KlxTrace : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
        options.simulator = QStringLiteral("QT850KW");
        options.trace = fifo;
    }

    QTemporaryDir dir;
    QString fifo = dir.filePath(QStringLiteral("fifo"));
    Options options;
    ScriptedPrompter prompter;
};

TEST_F(KlxTrace, PipeWithoutReaderIsToldAtOnce)
{
    Application app(options, &prompter);
    EXPECT_TRUE(prompter.shownTexts().contains(
        QStringLiteral("cannot write the trace to %1: no program reads from the pipe").arg(fifo)))
        << prompter.shownTexts().join('\n').toStdString();
}

void drain(int fd)
{
    char buffer[4096];
    while (::read(fd, buffer, sizeof buffer) > 0) {
    }
}

TEST_F(KlxTrace, ReaderThatGoesAwayIsToldAndKlxGoesOn)
{
    const int reader = ::open(fifo.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    // Room for the whole start-up (connection and upload), read only afterwards.
    ::fcntl(reader, F_SETPIPE_SZ, 1 << 20);
    Application app(options, &prompter);
    ASSERT_TRUE(prompter.shownTexts().isEmpty()) << prompter.shownTexts().join('\n').toStdString();
    ASSERT_TRUE(app.start());
    Session &s = app.session();
    ASSERT_TRUE(waitFor(
        [&s, reader] {
            drain(reader);
            return s.state.OnLine && !s.state.TransferActive;
        },
        60000));
    ::close(reader);
    const QString told = QStringLiteral("cannot write the trace to %1: %2")
                             .arg(fifo, QString::fromLocal8Bit(std::strerror(EPIPE)));
    // Polling goes on writing the trace: the next line fails.
    EXPECT_TRUE(waitFor([&] { return prompter.shownTexts().contains(told); }, 60000))
        << prompter.shownTexts().join('\n').toStdString();
    const int polls = app.simulator()->receivedLines().count(QStringLiteral("POS"));
    EXPECT_TRUE(waitFor(
        [&] { return app.simulator()->receivedLines().count(QStringLiteral("POS")) > polls; },
        60000));
    EXPECT_EQ(prompter.shownTexts().count(told), 1);
}

} // namespace
