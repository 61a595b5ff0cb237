/*
 * Runs the data-file dialogs and file I/O for a Session. ChooseDataFile asks for a name and
 * remembers its folder. WriteDataFile formats the session's parameters and programs and saves
 * them. ReadDataFile loads a file, checks its header and reads its blocks back into the session.
 * Load and save errors go to ErrorQuestion with a message number, and a file of another model
 * sends the user back to the file dialog. After a successful read or write, the X and Y changed
 * flags are cleared, so the session counts as matching the file.
 */
#include "datafile/data_file.h"

#include "core/error_line.h"
#include "core/session.h"
#include "core/strings.h"
#include "datafile/data_format.h"
#include "datafile/data_reader.h"
#include "datafile/file_access.h"
#include "transfer/download.h"
#include "transfer/transfer_common.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace klx {

namespace {

constexpr int kMsgStopRead = 110;
constexpr int kMsgStopWrite = 111;
constexpr int kMsgReadError = 119;
constexpr int kMsgWrongSuffix = 127;
constexpr int kMsgOtherModel = 150;

// Clears the parameter and program changed flags of both axes; it is called only once the file and
// the session hold the same data.
void clearChangedFlags(Session &s)
{
    for (int axis : {AxisX, AxisY}) {
        s.params.ParaChanged[axis] = false;
        s.program.PrgChanged[axis] = false;
    }
}

// A name ending in ".qtd" passes without a question; any other name is kept only when the user
// answers Yes.
bool suffixAccepted(Session &s, const QString &fileName)
{
    if (fileName.right(4) == QLatin1String(".qtd"))
        return true;
    const MessageBox box{Str(kMsgWrongSuffix), Buttons::YesNo, Icon::Question, 1};
    return s.prompter.message(box) == Answer::Yes;
}

// The file's lines, or nothing after the error question.
std::optional<DataLines> readLines(Session &s, const QString &fileName)
{
    QByteArray content;
    if (const std::optional<RunError> e = loadFile(fileName, content)) {
        ErrorQuestion(s, kMsgStopRead, *e);
        return std::nullopt;
    }
    return DataLines::fromBytes(content);
}

// PrgLoading stays true for the whole read. The callback downloads all data to both axes, but only
// while the port is online.
void readBlocks(Session &s, DataLines &file)
{
    s.program.PrgLoading = true;
    ReadDataBlocks(file, s.params, s.program, s.isTwoAxis(), [&s] {
        if (s.state.PortOnline)
            DownloadData(s, QStringLiteral("All"), bothAxes(s));
    });
    s.program.PrgLoading = false;
}

enum class ReadOutcome
{
    Read,
    Stopped,
    AskAgain
};

// AskAgain comes only from a file of another model, after its message, so ReadDataFile opens the
// dialog again. A load failure or a first line that is not a data-file header stops the read.
ReadOutcome readFile(Session &s, const QString &fileName)
{
    std::optional<DataLines> file = readLines(s, fileName);
    if (!file)
        return ReadOutcome::Stopped;
    const DataHeader header = checkDataHeader(file->next(), s.state.ModelName);
    if (header == DataHeader::NotADataFile) {
        showMessage(s.prompter, Str(kMsgReadError), Icon::Exclamation);
        return ReadOutcome::Stopped;
    }
    if (header == DataHeader::OtherModel) {
        showMessage(s.prompter, Str(kMsgOtherModel), Icon::Exclamation);
        return ReadOutcome::AskAgain;
    }
    readBlocks(s, *file);
    if (s.hooks.refreshEditors)
        s.hooks.refreshEditors();
    clearChangedFlags(s);
    return ReadOutcome::Read;
}

} // namespace

// Mode 1 opens a save dialog that confirms overwriting; any other mode opens a plain open dialog.
// An empty name means the dialog was cancelled.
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
    const QString folder = QFileInfo(fileName).absolutePath();
    // Both paths go through cleanPath first, so "dir/" against "dir" is not taken as a change and
    // does not rewrite the setting.
    if (QDir::cleanPath(folder) != QDir::cleanPath(s.state.DefDataDir)) {
        s.state.DefDataDir = folder;
        s.settings.save(Settings::kSection1, QStringLiteral("DefDataDir"), folder);
    }
    return fileName;
}

bool WriteDataFileTo(Session &s, const QString &fileName)
{
    const QStringList lines = dataFileLines(s.params, s.program, s.state.ModelName,
                                            s.state.FirmwareVersion, QDateTime::currentDateTime());
    // The lines are joined with CR LF, end with one more CR LF, and are encoded as Latin-1.
    const QByteArray content =
        (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
    if (const std::optional<RunError> e = saveFile(fileName, content)) {
        ErrorQuestion(s, kMsgStopWrite, *e);
        return false;
    }
    clearChangedFlags(s);
    return true;
}

bool WriteDataFile(Session &s)
{
    const QString fileName = ChooseDataFile(s, 1);
    if (fileName.isEmpty() || !suffixAccepted(s, fileName))
        return false;
    return WriteDataFileTo(s, fileName);
}

bool ReadDataFile(Session &s)
{
    for (;;) {
        const QString fileName = ChooseDataFile(s, 0);
        if (fileName.isEmpty())
            return false;
        // TransferActive is set only around the read, and is cleared whatever the outcome before
        // the loop asks again or returns.
        s.state.TransferActive = true;
        const ReadOutcome outcome = readFile(s, fileName);
        s.state.TransferActive = false;
        if (outcome != ReadOutcome::AskAgain)
            return outcome == ReadOutcome::Read;
    }
}

} // namespace klx
