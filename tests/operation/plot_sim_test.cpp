// The plot's recording follows the simulated controller through a jog of both axes, a limit
// forced on and an error raised.
#include "operation/main_jog.h"
#include "operation/plot_window.h"
#include "parameter/scaling.h"

#include "main_drive_fixture.h"

#include <gtest/gtest.h>

namespace {

using klx::PlotEvent;
using klxsim::Axis;

// Joins every kept event's caption, oldest first, for the failure messages.
QStringList captions(const klx::PlotRecording &rec)
{
    QStringList out;
    for (qsizetype i = 0; i < rec.eventCount(); ++i)
        out << klx::plotEventText(rec.event(i));
    return out;
}

// Scans from the oldest event, so it returns the earliest event with that caption, or nullopt if
// there is none.
std::optional<qint64> eventTime(const klx::PlotRecording &rec, const QString &caption)
{
    for (qsizetype i = 0; i < rec.eventCount(); ++i)
        if (klx::plotEventText(rec.event(i)) == caption)
            return rec.event(i).ms;
    return std::nullopt;
}

class PlotFollowsTheController : public ::testing::Test, public DriveFixture
{
protected:
    // A reference into the fixture's session, so every test reads the live recording.
    const klx::PlotRecording &rec = s.plotData;

    void SetUp() override
    {
        // Each test starts online in continuous jog at speed option 2.
        ASSERT_TRUE(goOnline());
        jogMode(1); // continuous
        speedOption(2);
    }
    void TearDown() override
    {
        // Both axes are stopped even after a failed test, so no drive keeps running.
        klx::StopAxis(s, 0);
        klx::StopAxis(s, 1);
    }
    // Waits until a sample taken after `ms` shows what the controller shows now.
    bool settledAfter(qint64 ms)
    {
        // Settled means the newest sample is newer than ms, matches the controller's positions on
        // both axes and shows zero speed on both.
        return waitFor([&] {
            const klx::PlotSample &last = rec.sample(rec.sampleCount() - 1);
            return last.ms > ms && last.position[0] == controller.position(Axis::X) &&
                   last.position[1] == controller.position(Axis::Y) && last.speed[0] == 0 &&
                   last.speed[1] == 0;
        });
    }
};

TEST_F(PlotFollowsTheController, AJogOfBothAxesFromStartToStop)
{
    // The jog goes on until X passes 500 pulses and at least five more samples arrive, so the
    // recording covers the motion before the stop.
    klx::DriveStart(s, 2); // X plus
    klx::DriveStart(s, 1); // Y minus
    ASSERT_TRUE(waitFor([&] { return controller.position(Axis::X) > 500; }));
    const quint64 before = rec.samplesTaken();
    ASSERT_TRUE(waitFor([&] { return rec.samplesTaken() > before + 4; }));
    klx::StopAxis(s, 0);
    klx::StopAxis(s, 1);
    ASSERT_TRUE(waitFor([&] {
        return eventTime(rec, "X drive stop") && eventTime(rec, "Y drive stop");
    })) << qPrintable(captions(rec).join(QStringLiteral(", ")));
    // The wait starts at the later Y stop, so the final positions are recorded before the checks.
    ASSERT_TRUE(settledAfter(*eventTime(rec, "Y drive stop")));

    const qint64 start = *eventTime(rec, "X drive start");
    EXPECT_LT(start, *eventTime(rec, "X drive stop"));
    ASSERT_TRUE(eventTime(rec, "Y drive start"));
    bool movedUp = false;
    bool sawSpeed = false;
    // Consecutive pairs must keep time order, with X never going down and Y never going up.
    for (qsizetype i = 1; i < rec.sampleCount(); ++i) {
        const klx::PlotSample &a = rec.sample(i - 1);
        const klx::PlotSample &b = rec.sample(i);
        EXPECT_LE(a.ms, b.ms);
        // X only goes up, Y only down.
        EXPECT_LE(a.position[0], b.position[0]) << "at " << b.ms << " ms";
        EXPECT_GE(a.position[1], b.position[1]) << "at " << b.ms << " ms";
        movedUp = movedUp || b.position[0] > a.position[0];
        sawSpeed = sawSpeed || (b.speed[0] > 0 && b.speed[1] > 0); // the speeds come unsigned
    }
    EXPECT_TRUE(movedUp);
    EXPECT_TRUE(sawSpeed);
    // The samples before the start still stand.
    EXPECT_EQ(rec.sample(0).position[0], 0);
    // In user units the plot agrees with the position box.
    const klx::PlotSample &last = rec.sample(rec.sampleCount() - 1);
    // false selects user units, the same choice the recording tests use for scaled values.
    klx::PlotUnitsChosen(s, false);
    EXPECT_EQ(klx::FormatUserValue(s.params, klx::AxisX, klx::plotValue(s, last, 0, 0)),
              s.main.lblPosition[0].text);
}

TEST_F(PlotFollowsTheController, ALimitAndAnErrorAreMarked)
{
    // Forcing Limit+ active must be marked "on", and returning it to Auto must be marked "off".
    // The alarm on Y must then appear as error 212, later than the limit mark.
    controller.forceInput(Axis::X, klxsim::AxisInput::LimitPlus, klxsim::InputForce::Active);
    ASSERT_TRUE(waitFor([&] { return eventTime(rec, "X Limit+ on").has_value(); }))
        << qPrintable(captions(rec).join(QStringLiteral(", ")));
    controller.forceInput(Axis::X, klxsim::AxisInput::LimitPlus, klxsim::InputForce::Auto);
    ASSERT_TRUE(waitFor([&] { return eventTime(rec, "X Limit+ off").has_value(); }));
    controller.injectError(Axis::Y, klxsim::AxisError::Alarm);
    ASSERT_TRUE(waitFor([&] { return eventTime(rec, "Y error 212").has_value(); }))
        << qPrintable(captions(rec).join(QStringLiteral(", ")));
    EXPECT_LT(*eventTime(rec, "X Limit+ on"), *eventTime(rec, "Y error 212"));
}

} // namespace
