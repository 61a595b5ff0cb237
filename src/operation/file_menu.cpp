#include "operation/file_menu.h"

#include "core/strings.h"
#include "datafile/data_format.h"
#include "datafile/data_reader.h"
#include "datafile/file_access.h"
#include "operation/compare_controller.h"
#include "operation/error_line.h"
#include "operation/machine_data_file.h"
#include "operation/recent_files.h"
#include "operation/session.h"
#include "transfer/transfer_common.h"

#include <QDir>
#include <QFileInfo>

namespace klx {

namespace {

constexpr int kMsgStopRead = 110;
constexpr int kMsgReadError = 119;
constexpr int kMsgWrongSuffix = 127;
constexpr int kMsgOtherModel = 150;

void clearChangedFlags(Session &s)
{
    for (int axis : {AxisX, AxisY}) {
        s.params.ParaChanged[axis] = false;
        s.program.PrgChanged[axis] = false;
    }
}

bool suffixAccepted(Session &s, const QString &fileName)
{
    if (fileName.right(4) == QLatin1String(".qtd"))
        return true;
    const MessageBox box{Str(kMsgWrongSuffix), Buttons::YesNo, Icon::Question, 1};
    return s.prompter.message(box) == Answer::Yes;
}

// Everything of the file, read into tables of its own; the session's stay as they are until
// the file proved whole.
struct FileContent
{
    ParamSet params;
    ProgramTable program;
    DataRead read;
};

// The file's content, or nothing after the error question.
std::optional<FileContent> readContent(Session &s, const QString &fileName)
{
    QByteArray bytes;
    if (const std::optional<RunError> e = loadFile(fileName, bytes)) {
        ErrorQuestion(s, kMsgStopRead, *e);
        return std::nullopt;
    }
    FileContent c{s.params, {}, {}};
    c.program.setUp(s.isTwoAxis());
    c.read = ReadDataContent(bytes, s.state.ModelName, c.params, c.program);
    return c;
}

// The file's values replace the session's; while on line they go on to the controller, read
// back afterwards when Verify after Download is on.
void takeContent(Session &s, const FileContent &c)
{
    s.program.PrgLoading = true;
    s.params = c.params;
    for (int row = 1; row <= kRegisterCount; ++row) {
        for (int column = 1; column < s.program.columnCount(); ++column)
            s.program.setCell(row, column, c.program.cell(row, column));
    }
    s.program.PrgLoading = false;
    if (s.state.PortOnline)
        DownloadAndVerify(s, QStringLiteral("All"), bothAxes(s.transfer));
}

enum class ReadOutcome
{
    Read,
    Stopped,
    AskAgain
};

// File > Open downloads a file read while on line at once; a file that comes from the
// desktop (named on the command line, dropped, chosen from the recent files) may not be the
// one the operator meant for this machine, so it is asked for first.
enum class OnLineRead
{
    DownloadAtOnce,
    AskFirst
};

bool downloadConfirmed(Session &s, const QString &fileName)
{
    MessageBox box{QStringLiteral("Download %1 into the controller?\n\n"
                                  "The file's programs and parameters replace those in the "
                                  "controller.")
                       .arg(QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath())),
                   Buttons::OkCancel, Icon::Question};
    box.defaultButton = 1;
    return s.prompter.message(box) == Answer::Ok;
}

// Read when the file is whole and of the model; says why when it is not.
ReadOutcome checkContent(Session &s, const FileContent &c)
{
    if (c.read.header == DataHeader::NotADataFile) {
        showMessage(s.prompter, Str(kMsgReadError), Icon::Exclamation);
        return ReadOutcome::Stopped;
    }
    if (c.read.header == DataHeader::OtherModel) {
        showMessage(s.prompter, Str(kMsgOtherModel), Icon::Exclamation);
        return ReadOutcome::AskAgain;
    }
    // A file cut short or with line ends not seen as such would read as factory values.
    const QString lacking = c.read.blocks.firstLacking(modelBlocks(s.isTwoAxis()));
    if (!lacking.isEmpty()) {
        showMessage(s.prompter, Str(kMsgReadError) + QLatin1Char('\n') + lacking,
                    Icon::Exclamation);
        return ReadOutcome::Stopped;
    }
    return ReadOutcome::Read;
}

ReadOutcome readFile(Session &s, const QString &fileName, OnLineRead how)
{
    const std::optional<FileContent> c = readContent(s, fileName);
    if (!c)
        return ReadOutcome::Stopped;
    if (const ReadOutcome checked = checkContent(s, *c); checked != ReadOutcome::Read)
        return checked;
    if (how == OnLineRead::AskFirst && s.state.PortOnline && !downloadConfirmed(s, fileName))
        return ReadOutcome::Stopped;
    takeContent(s, *c);
    if (s.hooks.refreshEditors)
        s.hooks.refreshEditors();
    clearChangedFlags(s);
    return ReadOutcome::Read;
}

ReadOutcome readChosenFile(Session &s, const QString &fileName, OnLineRead how)
{
    s.state.TransferActive = true;
    const ReadOutcome outcome = readFile(s, fileName, how);
    s.state.TransferActive = false;
    if (outcome == ReadOutcome::Read)
        RememberDataFile(s, fileName);
    return outcome;
}

void rememberFolder(Session &s, const QString &fileName)
{
    const QString folder = QFileInfo(fileName).absolutePath();
    if (QDir::cleanPath(folder) != QDir::cleanPath(s.state.DefDataDir)) {
        s.state.DefDataDir = folder;
        s.settings.save(Settings::kSection1, QStringLiteral("DefDataDir"), folder);
    }
}

} // namespace

QString ChooseDataFile(Session &s, int mode)
{
    FileDialogRequest request;
    request.save = mode == 1;
    request.startFolder = s.state.DefDataDir;
    request.defaultSuffix = QStringLiteral("qtd");
    request.nameFilters = {QStringLiteral("Data File(*.qtd)"), QStringLiteral("All File(*)")};
    request.confirmOverwrite = request.save;
    const QString fileName = s.prompter.chooseFile(request);
    if (fileName.isEmpty())
        return {};
    rememberFolder(s, fileName);
    return fileName;
}

bool WriteDataFileTo(Session &s, const QString &fileName)
{
    if (!SaveDataFile(s, fileName))
        return false;
    RememberDataFile(s, fileName);
    return true;
}

bool WriteDataFile(Session &s)
{
    const QString fileName = ChooseDataFile(s, 1);
    if (fileName.isEmpty() || !suffixAccepted(s, fileName))
        return false;
    return WriteDataFileTo(s, fileName);
}

namespace {

bool readWithDialog(Session &s, OnLineRead how)
{
    for (;;) {
        const QString fileName = ChooseDataFile(s, 0);
        if (fileName.isEmpty())
            return false;
        const ReadOutcome outcome = readChosenFile(s, fileName, how);
        if (outcome != ReadOutcome::AskAgain)
            return outcome == ReadOutcome::Read;
    }
}

} // namespace

bool ReadDataFile(Session &s)
{
    return readWithDialog(s, OnLineRead::DownloadAtOnce);
}

bool ReadDataFileNamed(Session &s, const QString &fileName)
{
    rememberFolder(s, fileName);
    const ReadOutcome outcome = readChosenFile(s, fileName, OnLineRead::AskFirst);
    if (outcome == ReadOutcome::AskAgain)
        return readWithDialog(s, OnLineRead::AskFirst);
    return outcome == ReadOutcome::Read;
}

std::optional<DataTables> ReadDataTables(Session &s, const QString &fileName)
{
    std::optional<FileContent> c = readContent(s, fileName);
    if (!c || checkContent(s, *c) != ReadOutcome::Read)
        return std::nullopt;
    return DataTables{std::move(c->params), std::move(c->program)};
}

} // namespace klx
