/*
 * Holds the fixed help texts of klxctl: the command list, including the --devices form that serves
 * many controllers, and the table of exit codes. Both are plain literals with line breaks inside
 * them; the exit code text ends with a line break and the command text does not.
 */
#include "cli_options.h"

namespace klxctl {

QString commandsText()
{
    // The compiler joins the adjacent pieces into one literal, so the text costs no concatenation
    // at run time.
    return QStringLiteral(
        "The command-line companion of the KLX-1RT/2RT tool. Commands run in order over one\n"
        "connection; the run stops at the first command that fails. Upload reads the\n"
        "controller into a file, download writes a file into the controller.\n"
        "\n"
        "Commands:\n"
        "  info             connect and show the model, product, firmware, device and speed\n"
        "  upload FILE      read the controller and write FILE as a data file (.qtd)\n"
        "  download FILE    read the data file FILE and write it into the controller\n"
        "  verify FILE      read the controller and list every difference from FILE\n"
        "  status           one snapshot of the axes (one polling cycle)\n"
        "  watch            a snapshot per polling cycle until interrupted\n"
        "  send LINE        send one raw command line and show the replies\n"
        "  dry-run FILE     run the programs of the data file FILE on a simulated controller\n"
        "                   (no controller needed): total time, problems, the path (--csv)\n"
        "\n"
        "With --devices FILE, upload DIR and verify DIR serve every controller of FILE (one\n"
        "\"NAME DEVICE\" a line, # starts a comment) with DIR/NAME.qtd, several at once, and\n"
        "print a table of the results.");
}

QString exitCodesText()
{
    // The numbers listed have to agree with the ExitCode values the commands return; 130 follows
    // the shell custom of 128 plus the number of SIGINT.
    return QStringLiteral(
        "Exit codes: 0 done, 1 differences found, 2 bad command line, 3 no controller,\n"
        "4 device cannot be opened, 5 no answer during a command (send: no reply to a line\n"
        "that awaits one), 6 file error, 7 programs fail the check (download without\n"
        "--force), 8 malformed reply from the controller, 9 the dry run found problems or\n"
        "nothing to run, 10 the controller holds words a data file cannot hold (upload,\n"
        "verify), 130 interrupted (SIGINT, SIGTERM, SIGHUP; watch included) or the trace\n"
        "failed. A --trace target that cannot take the trace (a pipe no program reads, a full\n"
        "device) ends the run with 6 before anything is sent.\n");
}

} // namespace klxctl
