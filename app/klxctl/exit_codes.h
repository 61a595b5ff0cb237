#pragma once

namespace klxctl {

// Exit codes of klxctl; scripts tell the failures apart by them.
enum ExitCode : int
{
    ExitOk = 0,
    ExitDifferences = 1,    // verify found differences
    ExitUsage = 2,          // bad command line
    ExitNoController = 3,   // nothing answered on the device at any speed
    ExitPortError = 4,      // the device cannot be opened (missing, in use, no permission)
    ExitNoAnswer = 5,       // the controller stopped answering during a command or transfer
    ExitFileError = 6,      // the data file cannot be read or written, or is not a data file
    ExitProgramErrors = 7,  // download refused: the programs fail the check (see --force)
    ExitMalformedReply = 8, // the controller answered, but not with a readable value
    ExitDryRunProblems = 9, // the dry run found something that would go wrong
    ExitUnkeptWords = 10,   // the controller holds words a data file cannot hold
    ExitInterrupted = 130,  // SIGINT, SIGTERM or SIGHUP ended a transfer, or the trace failed
};

} // namespace klxctl
