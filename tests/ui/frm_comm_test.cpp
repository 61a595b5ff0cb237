// View > Communication in the whole application on its simulated controller: the lines of
// the polling in the window's table, its filters and pause, and the raw line.
#include "application.h"
#include "operation/comm_log_model.h"
#include "operation/session.h"
#include "support/scripted_prompter.h"
#include "support/wait_for.h"
#include "ui/frmComm.h"
#include "ui/frmMain.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace klx;

namespace {

// Fixture that starts the whole application, waits until it is online and idle, and opens the
// communication window from the main menu. The members below are initialised in declaration order:
// app needs prompter, and s and w are references into app.
class CommWindow : public ::testing::Test
{
protected:
    static Options simulatorOptions()
    {
        Options o;
        o.simulator = QStringLiteral("QT850KW");
        return o;
    }

    void SetUp() override
    {
        ASSERT_TRUE(app.start());
        ASSERT_TRUE(waitFor([this] { return s.state.OnLine && !s.state.TransferActive; }, 60000));
        app.mainWindow().findChild<QAction *>(QStringLiteral("menuCommunication"))->trigger();
        // Opening goes through the menu action, so the test also covers the menu wiring.
        ASSERT_TRUE(waitFor([this] { return w.isVisible(); }));
    }

public:
    template <typename T> T *find(const char *name) const
    {
        return w.findChild<T *>(QLatin1String(name));
    }
    // Gives the model behind the view, so rows are counted as the view shows them after filtering.
    QAbstractItemModel *table() const { return find<QTableView>("lstComm(0)")->model(); }
    // Column `c` of every row the table shows.
    QStringList column(int c) const
    {
        QStringList cells;
        for (int r = 0; r < table()->rowCount(); ++r)
            cells << table()->index(r, c).data().toString();
        return cells;
    }
    // Clears the entry first so each call sends only its own line, then types it and clicks Send.
    void typeCommand(const QString &line)
    {
        auto *edit = find<QLineEdit>("txtCommand(0)");
        edit->clear();
        QTest::keyClicks(edit, line);
        QTest::mouseClick(find<QPushButton>("cmdSend(0)"), Qt::LeftButton);
    }
    QString sendResult() const { return find<QLabel>("lblSendResult(0)")->text(); }

    ScriptedPrompter prompter;
    Application app{simulatorOptions(), &prompter};
    Session &s = app.session();
    frmComm &w = app.communicationWindow();
};

TEST_F(CommWindow, ShowsThePollingAndFiltersIt)
{
    // "POS" shows that the polling is reaching the table.
    ASSERT_TRUE(waitFor([this] { return column(CommLogModel::TextColumn).contains("POS"); }));
    // "VER" was logged before the window was opened, so the table also holds earlier log lines.
    EXPECT_TRUE(column(CommLogModel::TextColumn).contains("VER")) << "from before it opened";

    // Each case turns a filter on, checks every shown row against a predicate on its text and
    // note, and then turns the filter off again.
    struct Case
    {
        const char *name;
        std::function<void(CommWindow &)> set;
        std::function<bool(const QString &text, const QString &note)> row;
        std::function<void(CommWindow &)> reset;
    };
    const QList<Case> cases{
        {"hide polling", [](CommWindow &t) { t.find<QCheckBox>("chkHidePolling(0)")->click(); },
         [](const QString &, const QString &note) { return !note.startsWith("poll"); },
         [](CommWindow &t) { t.find<QCheckBox>("chkHidePolling(0)")->click(); }},
        {"find", [](CommWindow &t) { QTest::keyClicks(t.find<QLineEdit>("txtFind(0)"), "ver"); },
         [](const QString &text, const QString &) { return text.startsWith("VER"); },
         [](CommWindow &t) { t.find<QLineEdit>("txtFind(0)")->clear(); }},
        {"only errors", [](CommWindow &t) { t.find<QCheckBox>("chkOnlyErrors(0)")->click(); },
         [](const QString &, const QString &note) {
             // Any one of these words in the note counts as an error row.
             return note.contains("dropped") || note.contains("timeout") || note.contains("late") ||
                    note.contains("error") || note.contains("removed");
         },
         [](CommWindow &t) { t.find<QCheckBox>("chkOnlyErrors(0)")->click(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The row count is taken before the filter, because polling keeps adding rows the whole
        // time.
        const int all = table()->rowCount();
        c.set(*this);
        // Waits three refresh periods so the filtered view has updated.
        runEvents(3 * CommLogModel::kRefreshMs); // the polling goes on meanwhile
        const QStringList texts = column(CommLogModel::TextColumn);
        const QStringList notes = column(CommLogModel::NoteColumn);
        // Every filter must hide at least one row.
        EXPECT_LT(texts.size(), all);
        for (int r = 0; r < texts.size(); ++r)
            EXPECT_TRUE(c.row(texts[r], notes[r]))
                << texts[r].toStdString() << " # " << notes[r].toStdString();
        c.reset(*this);
        // After the reset the table holds at least its earlier rows, since polling only adds to
        // it.
        EXPECT_GE(table()->rowCount(), all);
    }
}

TEST_F(CommWindow, PauseHoldsTheRowsWhileTheLogGoesOnRecording)
{
    auto *pause = find<QPushButton>("cmdPause(0)");
    QTest::mouseClick(pause, Qt::LeftButton);
    EXPECT_EQ(pause->text(), "Resume");
    const int held = table()->rowCount();
    // The trace ring's end sequence number moves on with each recorded line, whether or not the
    // view is paused.
    const quint64 traced = s.link.trace().ring().endSeq();
    // More than 10 new trace lines show that recording went on while the view was held.
    ASSERT_TRUE(waitFor([&] { return s.link.trace().ring().endSeq() > traced + 10; }));
    runEvents(2 * CommLogModel::kRefreshMs);
    EXPECT_EQ(table()->rowCount(), held);
    EXPECT_TRUE(find<QLabel>("lblCount(0)")->text().contains("paused"));
    QTest::mouseClick(pause, Qt::LeftButton);
    EXPECT_EQ(pause->text(), "Pause");
    // Resuming brings in the lines recorded during the pause.
    EXPECT_GT(table()->rowCount(), held + 10);
    QTest::mouseClick(find<QPushButton>("cmdClear(0)"), Qt::LeftButton);
    // Clear empties the table, but polling may add a line or two right after it, so fewer than 3
    // rows are allowed.
    EXPECT_LT(table()->rowCount(), 3);
}

TEST_F(CommWindow, RawLineIsRefusedDuringATransferAndWarnsOnce)
{
    // With a transfer marked as running, the raw line is refused before it reaches the link, and
    // no prompt is shown.
    s.state.TransferActive = true;
    typeCommand("SET X");
    EXPECT_EQ(sendResult(), "not sent: a transfer is running");
    EXPECT_TRUE(prompter.shown.isEmpty());
    s.state.TransferActive = false;

    typeCommand("VER");
    EXPECT_EQ(sendResult(), "sent, 1 reply");
    // The first line that is actually sent raises one warning.
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].icon, Icon::Warning);
    typeCommand("VER");
    EXPECT_EQ(sendResult(), "sent, 1 reply");
    // The second send adds no prompt, so the warning is given only once.
    EXPECT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(s.poll.isPolling()) << "polling restarted after the line";
    // count("VER") counts entries equal to "VER", so both sent lines must appear.
    ASSERT_TRUE(waitFor([this] { return column(CommLogModel::TextColumn).count("VER") >= 2; }));
}

} // namespace
