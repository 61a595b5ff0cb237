// The action facade driven alone, with no window: each action against the simulated
// controller, checked on the wire and in its typed outcome.

#include "operation/machine_actions.h"
#include "operation/machine_connect.h"
#include "support/machine_fixture.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using namespace klx;

namespace {

// The lines the controller received, less the poll cycle's status questions.
QStringList commands(const klxsim::Controller &controller)
{
    // Lines are matched on their first word, so a poll question with arguments is dropped too.
    static const QStringList kPoll = {QStringLiteral("POS"), QStringLiteral("SPD"),
                                      QStringLiteral("IDC"), QStringLiteral("INR"),
                                      QStringLiteral("ERD")};
    QStringList out;
    for (const QString &line : controller.receivedLines()) {
        if (!kPoll.contains(line.section(QLatin1Char(' '), 0, 0)))
            out.append(line);
    }
    return out;
}

// One action under test: a name for output, the call to make and the exact lines expected on the
// wire.
struct ActionCase
{
    const char *name;
    std::function<ActionResult(MachineActions &)> act;
    QStringList wire;
};

// Lets googletest print a failing parameter by its name instead of its raw bytes.
void PrintTo(const ActionCase &c, std::ostream *os)
{
    *os << c.name;
}

// The same four cases run through each test below: on line, off line and during a transfer.
const ActionCase kCases[] = {
    {"StopX", [](MachineActions &a) { return a.stopAxis(AxisX); }, {"STO X"}},
    {"StopY", [](MachineActions &a) { return a.stopAxis(AxisY); }, {"STO Y"}},
    {"ClearPositionX", [](MachineActions &a) { return a.clearPosition(AxisX); }, {"CLL X"}},
    {"ClearPositionY", [](MachineActions &a) { return a.clearPosition(AxisY); }, {"CLL Y"}},
};

class MachineActionsTest : public ::testing::TestWithParam<ActionCase>
{};

} // namespace

// Polling is started before the action and the connect traffic is cleared, so the test sees only
// the action's own line and that polling is running again afterwards.
TEST_P(MachineActionsTest, SendsItsCommandOnLineAndRestartsPolling)
{
    MachineFixture f;
    ASSERT_TRUE(ConnectMachine(f.m));
    f.m.poll.startPolling();
    f.controller.clearLogs();
    MachineActions actions(f.m);
    const ActionResult r = GetParam().act(actions);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(commands(f.controller), GetParam().wire);
    EXPECT_TRUE(f.m.poll.isPolling());
    f.m.poll.stopPolling();
}

// Without ConnectMachine the machine is off line; the action fails with the OffLine kind,
// non-empty text and nothing sent.
TEST_P(MachineActionsTest, OffLineSendsNothing)
{
    MachineFixture f;
    MachineActions actions(f.m);
    const ActionResult r = GetParam().act(actions);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error->kind, ActionErrorKind::OffLine);
    EXPECT_FALSE(r.error->text.isEmpty());
    EXPECT_TRUE(f.controller.receivedLines().isEmpty());
}

// A transfer marked as running blocks the action with the TransferRunning kind, even on line.
TEST_P(MachineActionsTest, RunningTransferSendsNothing)
{
    MachineFixture f;
    ASSERT_TRUE(ConnectMachine(f.m));
    f.controller.clearLogs();
    f.m.state.TransferActive = true;
    MachineActions actions(f.m);
    const ActionResult r = GetParam().act(actions);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error->kind, ActionErrorKind::TransferRunning);
    EXPECT_TRUE(f.controller.receivedLines().isEmpty());
}

// Each instance is named after its case, for example
// Actions/MachineActionsTest.OffLineSendsNothing/StopX.
INSTANTIATE_TEST_SUITE_P(Actions, MachineActionsTest, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });
