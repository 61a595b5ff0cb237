#pragma once

#include "parameter/param_set.h"
#include "program/program_table.h"

#include <QString>

#include <optional>

namespace klx {

class Session;

// The data file dialog: mode 0 opens, 1 saves. Starts in DefDataDir; a chosen file's folder
// becomes DefDataDir and is saved in the settings store. Empty when cancelled.
QString ChooseDataFile(Session &s, int mode);

// Saves the parameter sets and the program table to a file the operator chooses. The file
// is written beside the target and replaces it only once complete. True when written; then
// ParaChanged and PrgChanged of both axes are cleared.
bool WriteDataFile(Session &s);
// Writes the data file to `fileName` (no dialog, no questions but the error question).
bool WriteDataFileTo(Session &s, const QString &fileName);

// Reads a file the operator chooses into the parameter sets and the program table; a file
// of the other model asks again for a file. While on line it then downloads everything
// (verified when Verify after Download is on).
// True when a data file was read; then the changed flags of both axes are cleared. A file
// that cannot be read or is no data file changes nothing.
bool ReadDataFile(Session &s);
// The same with the file already chosen (dropped on the window, named on the command line
// or chosen from the recent files): its folder becomes DefDataDir as a chosen file's does,
// and a file of the other model asks for another file with the open dialog. While on line
// it asks, naming the file, before the file replaces anything (Cancel, the default, leaves
// the tool and the controller as they were); off line the file is only loaded.
bool ReadDataFileNamed(Session &s, const QString &fileName);

// A data file's parameters and programs, read apart from the session's, which stay as they
// are. Nothing when the file cannot be read, is no data file, is of the other model or is
// not whole (the operator has been told why).
struct DataTables
{
    ParamSet params;
    ProgramTable program;
};
std::optional<DataTables> ReadDataTables(Session &s, const QString &fileName);

} // namespace klx
