// The controller side of a run alone, with no window record: it connects, follows the link
// off line, and runs a transfer whose progress and questions go where its caller says.

#include "core/strings.h"
#include "operation/machine.h"
#include "operation/machine_connect.h"
#include "operation/machine_data_file.h"
#include "support/machine_fixture.h"
#include "transfer/upload.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace klx;

namespace {

// Counts the calls the transfer makes, so the test sees that progress reaches the object it was
// given.
class CountingProgress : public TransferProgress
{
public:
    void begin(int, int maximum) override { maxima.append(maximum); }
    void step() override { ++steps; }
    void end() override { ++ends; }
    // Never cancels, so the transfer runs to its end.
    bool cancelled() const override { return false; }

    QList<int> maxima;
    int steps = 0;
    int ends = 0;
};

} // namespace

TEST(MachineAlone, ConnectsOnLineAndGoesOffLineWhenTheLinkCloses)
{
    MachineFixture f;
    ASSERT_TRUE(ConnectMachine(f.m));
    EXPECT_TRUE(f.m.state.PortOnline);
    EXPECT_TRUE(f.m.state.OnLine);
    EXPECT_EQ(f.m.state.ModelName, QStringLiteral("QT850KW"));
    // A successful connect stores the port it used.
    EXPECT_EQ(f.settings.get(Settings::kSection1, QStringLiteral("PORT")), QStringLiteral("COM1"));
    EXPECT_TRUE(f.prompter.shown.isEmpty()) << "the machine tells nothing when it connects";

    f.m.link.ClosePort();
    EXPECT_FALSE(f.m.state.OnLine);
}

TEST(MachineAlone, NoControllerLeavesItOffLineAndSaysNothing)
{
    MachineFixture f;
    f.m.state.PortName = QStringLiteral("COM2"); // no device there
    EXPECT_FALSE(ConnectMachine(f.m));
    EXPECT_FALSE(f.m.state.OnLine);
    // A failed connect shows no message containing string 103.
    EXPECT_TRUE(f.prompter.shownTexts().filter(Str(103)).isEmpty());
}

TEST(MachineAlone, TransferReportsToTheProgressItIsGiven)
{
    MachineFixture f;
    ASSERT_TRUE(ConnectMachine(f.m));
    CountingProgress progress;
    f.m.progress = &progress;
    ASSERT_TRUE(UploadData(f.m.transfer, QStringLiteral("Para"), QStringLiteral("X")));
    ASSERT_FALSE(progress.maxima.isEmpty());
    EXPECT_GT(progress.steps, 0);
    // Each begin has a matching end.
    EXPECT_EQ(progress.ends, progress.maxima.size());
}

// A save into a folder that does not exist shows two boxes and keeps the change marks; a save into
// the test folder then writes the file and clears both marks.
TEST(MachineAlone, DataFileWriteErrorIsAskedThroughThePrompter)
{
    MachineFixture f;
    f.m.params.ParaChanged[0] = f.m.params.ParaChanged[1] = true;
    const QString missing = f.dir.filePath(QStringLiteral("no/such/folder/data.qtd"));
    EXPECT_FALSE(SaveDataFile(f.m, missing));
    ASSERT_EQ(f.prompter.shown.size(), 2);
    EXPECT_TRUE(f.prompter.shown.at(0).text.startsWith(QStringLiteral("Error No:")));
    EXPECT_EQ(f.prompter.shown.at(1).text, Str(111));
    EXPECT_TRUE(f.m.params.ParaChanged[0]) << "nothing written, nothing cleared";

    const QString written = f.dir.filePath(QStringLiteral("data.qtd"));
    EXPECT_TRUE(SaveDataFile(f.m, written));
    EXPECT_TRUE(QFileInfo::exists(written));
    EXPECT_FALSE(f.m.params.ParaChanged[0]);
    EXPECT_FALSE(f.m.params.ParaChanged[1]);
}
