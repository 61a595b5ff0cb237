/*
 * Tests the communication log view over a wire trace and the raw-line operations around it.
 * CommLogModel takes rows from the trace's ring only on refresh, or by itself in live mode. It
 * filters rows by hiding polling, showing only errors and a case-insensitive find that also
 * searches the note, and it holds new lines while paused, counting them as waiting. Its rows
 * follow the ring as old lines fall off, and its copied text uses the trace file's line format.
 * The raw-line tests cover sending one typed line: refused off line or during a transfer, a
 * warning until the operator accepts it once, polling paused around the send, and saving the shown
 * rows to a file.
 */
#include "operation/comm_log.h"
#include "operation/comm_log_model.h"
#include "support/link_fixture.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace klx;

namespace {

// The lines of a short session: polling, an operator command, a register exchange and the
// faults the link reports.
void traceSample(WireTrace &t)
{
    // The SPD timeout, the too-long reply and the port error are the entries the OnlyErrors case
    // keeps. The timeout event's text is also "SPD", so "SPD" shows twice in the unfiltered list.
    t.sent("POS", WireMark::Poll);
    t.publish(t.received("POS 00000000,00000000", WireMark::Poll));
    t.event(WireMark::PollCycle, "poll cycle", "512.000 ms", true);
    t.sent("SPD", WireMark::Poll);
    t.event(WireMark::Timeout, "SPD", "no poll reply in 80 ms", true);
    t.sent("STO X", WireMark::None);
    t.sent("IXR X1", WireMark::Register);
    t.publish(t.received("IXR X1,00000005", WireMark::Register));
    t.publish(t.received("AAAAAAAAAA", WireMark::TooLong));
    t.event(WireMark::PortError, "401", "Break");
}

QStringList shown(const CommLogModel &m)
{
    QStringList texts;
    for (int row = 0; row < m.rowCount(); ++row)
        texts << m.data(m.index(row, CommLogModel::TextColumn)).toString();
    return texts;
}

struct FilterCase
{
    const char *name;
    bool hidePolling;
    bool onlyErrors;
    const char *find;
    QStringList texts;
};

// Lets gtest print a case by its name in test output instead of dumping the struct's bytes.
void PrintTo(const FilterCase &c, std::ostream *os)
{
    *os << c.name;
}

class CommLogFilter : public ::testing::TestWithParam<FilterCase>
{};

TEST_P(CommLogFilter, ShowsTheLinesThatPass)
{
    WireTrace trace;
    trace.setRecording(true);
    traceSample(trace);
    CommLogModel model(trace);
    model.setHidePolling(GetParam().hidePolling);
    model.setOnlyErrors(GetParam().onlyErrors);
    model.setFind(QString::fromLatin1(GetParam().find));
    EXPECT_EQ(shown(model), GetParam().texts);
    // Lines traced later go through the same filters.
    trace.ring().clear();
    model.clear();
    traceSample(trace);
    model.refresh();
    EXPECT_EQ(shown(model), GetParam().texts);
}

INSTANTIATE_TEST_SUITE_P(
    Filters, CommLogFilter,
    ::testing::Values(
        FilterCase{"Everything",
                   false,
                   false,
                   "",
                   {"POS", "POS 00000000,00000000", "poll cycle", "SPD", "SPD", "STO X", "IXR X1",
                    "IXR X1,00000005", "AAAAAAAAAA", "401"}},
        FilterCase{"HidePollingKeepsItsErrors",
                   true,
                   false,
                   "",
                   {"SPD", "STO X", "IXR X1", "IXR X1,00000005", "AAAAAAAAAA", "401"}},
        FilterCase{"OnlyErrors", false, true, "", {"SPD", "AAAAAAAAAA", "401"}},
        FilterCase{"FindInTextAnyCase", false, false, "ixr", {"IXR X1", "IXR X1,00000005"}},
        FilterCase{"FindInTheNote", false, false, "break", {"401"}},
        FilterCase{"OnlyErrorsAndFind", false, true, "too long", {"AAAAAAAAAA"}},
        FilterCase{"NothingMatches", true, false, "zzz", {}}));

TEST(CommLogModel, TakesNewLinesInBatchesAndHoldsThemWhilePaused)
{
    WireTrace trace;
    trace.setRecording(true);
    CommLogModel model(trace);
    trace.sent("POS", WireMark::Poll);
    EXPECT_EQ(model.rowCount(), 0); // not row by row as lines are traced
    model.refresh();
    EXPECT_EQ(shown(model), QStringList{"POS"});

    // While paused, refresh adds no rows and waiting() counts the held lines: 2 here.
    model.setPaused(true);
    trace.sent("SPD", WireMark::Poll);
    trace.sent("STO X", WireMark::None);
    model.refresh();
    EXPECT_EQ(shown(model), QStringList{"POS"});
    EXPECT_EQ(model.waiting(), 2);
    model.setHidePolling(true); // a filter changed while paused keeps the paused end
    EXPECT_EQ(shown(model), QStringList{});
    model.setHidePolling(false);
    // Unpausing takes in the held lines at once, without another refresh.
    model.setPaused(false);
    EXPECT_EQ(shown(model), (QStringList{"POS", "SPD", "STO X"}));
    EXPECT_EQ(model.waiting(), 0);

    // In live mode the model picks up new lines by itself, so the test waits on the event loop
    // instead of calling refresh.
    model.setLive(true);
    trace.sent("SET X", WireMark::None);
    EXPECT_TRUE(waitFor([&] { return model.rowCount() == 4; }));
    model.setLive(false);
}

TEST(CommLogModel, RowsFollowTheRingWhenOldLinesFallOff)
{
    WireTrace trace;
    trace.setRecording(true);
    CommLogModel model(trace);
    // The ring is filled to capacity; the two extra lines push out "0" and "1", so the row count
    // stays at kRingLines and the first row becomes "2".
    for (int i = 0; i < WireTrace::kRingLines; ++i)
        trace.sent(QString::number(i), WireMark::None);
    model.refresh();
    ASSERT_EQ(model.rowCount(), WireTrace::kRingLines);
    trace.sent("newest", WireMark::None);
    trace.sent("newer still", WireMark::None);
    model.refresh();
    EXPECT_EQ(model.rowCount(), WireTrace::kRingLines);
    EXPECT_EQ(model.data(model.index(0, CommLogModel::TextColumn)).toString(), "2");
    EXPECT_EQ(model.data(model.index(model.rowCount() - 1, CommLogModel::TextColumn)).toString(),
              "newer still");
}

TEST(CommLogModel, CopiesRowsInTheTraceFilesFormat)
{
    WireTrace trace;
    trace.setRecording(true);
    traceSample(trace);
    CommLogModel model(trace);
    // With only errors shown, rows 0 and 2 are the SPD timeout and the port error. Row 0's copy
    // matches formatWireLine exactly, and allText ends each row with one newline.
    model.setOnlyErrors(true);
    const QStringList lines = model.text({0, 2}).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], formatWireLine(model.entry(0)));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("401")));
    EXPECT_EQ(model.allText().count('\n'), model.rowCount());
    EXPECT_TRUE(model.data(model.index(0, 0), CommLogModel::ErrorRole).toBool());
}

class RawLineTest : public ::testing::Test, public LinkFixture
{
protected:
    RawLineTest()
    {
        // The responder answers only VER, so in the first raw-line test the "on line" case gets
        // one reply.
        port->responder = [](const QByteArray &line) -> QByteArray {
            return line == "VER" ? "VER QT850KW,1.00\r" : QByteArray();
        };
    }
};

TEST_F(RawLineTest, RefusedDuringATransferOrOffLineAndSentOtherwise)
{
    struct Case
    {
        const char *name;
        bool online;
        bool transfer;
        RawOutcome outcome;
        QStringList written;
    };
    const QList<Case> cases{
        {"off line", false, false, RawOutcome::OffLine, {}},
        {"during a transfer", true, true, RawOutcome::TransferRunning, {}},
        {"on line", true, false, RawOutcome::Sent, {"VER"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases run in order on one fixture; only the cases that need it go on line, and the
        // write log is emptied before each send.
        if (c.online)
            goOnline();
        s.state.TransferActive = c.transfer;
        port->writes.clear();
        // Spaces around the line are trimmed: the written line is "VER".
        const RawResult r = SendRawLine(s, QStringLiteral(" VER "));
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(port->writtenLines(), c.written);
    }
}

TEST_F(RawLineTest, WarnsOncePerSessionThatALineCanMoveAnAxis)
{
    goOnline();
    // Cancelling the warning declines the send, so nothing is written.
    prompter.answers = {Answer::Cancel};
    EXPECT_EQ(SendRawLine(s, "VER").outcome, RawOutcome::Declined);
    EXPECT_TRUE(port->writes.isEmpty());
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(prompter.shown[0].text.contains(QStringLiteral("moves the axis")));

    // Since the first send was declined, the warning shows again here; after it is accepted, SET X
    // goes out with no further prompt.
    const RawResult first = SendRawLine(s, "VER");
    EXPECT_EQ(first.outcome, RawOutcome::Sent);
    EXPECT_EQ(first.replies, QStringList{"VER QT850KW,1.00"});
    EXPECT_EQ(rawOutcomeText(first), QStringLiteral("sent, 1 reply"));
    EXPECT_EQ(SendRawLine(s, "SET X").outcome, RawOutcome::Sent);
    EXPECT_EQ(prompter.shown.size(), 2); // the Cancel, then the OK: no more
    EXPECT_EQ(port->writtenLines(), (QStringList{"VER", "SET X"}));
}

TEST_F(RawLineTest, StopsPollingAroundTheLineAndRestartsIt)
{
    goOnline();
    s.state.OnLine = true;
    s.poll.startPolling();
    bool pollingWhenSent = true;
    // The responder records whether polling was on at the moment SET X went out; polling must be
    // off then and on again once SendRawLine returns.
    port->responder = [&](const QByteArray &line) -> QByteArray {
        if (line == "SET X")
            pollingWhenSent = s.poll.isPolling();
        return {};
    };
    EXPECT_EQ(SendRawLine(s, "SET X").outcome, RawOutcome::Sent);
    EXPECT_FALSE(pollingWhenSent);
    EXPECT_TRUE(s.poll.isPolling());
    // Polling is stopped so its timer does not outlive the test.
    s.poll.stopPolling();
}

TEST_F(RawLineTest, SavesTheShownLinesToTheChosenFile)
{
    s.link.trace().setRecording(true);
    goOnline();
    CommLogModel model(s.link.trace());
    const QString path = dir.path() + QStringLiteral("/log.txt");
    prompter.files = {path};
    SaveCommLog(s, model);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), model.allText());
    // Recording was on before going on line, so the saved log holds just the open entry.
    EXPECT_EQ(model.rowCount(), 1); // the open
    // Saving into a folder that does not exist shows a "could not be saved" message instead of
    // writing.
    prompter.files = {dir.path() + QStringLiteral("/no/such/folder/log.txt")};
    SaveCommLog(s, model);
    ASSERT_FALSE(prompter.shown.isEmpty());
    EXPECT_TRUE(prompter.shown.last().text.contains(QStringLiteral("could not be saved")));
}

} // namespace
