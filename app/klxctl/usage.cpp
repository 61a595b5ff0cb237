#include "cli_options.h"

namespace klxctl {

QString usageText()
{
    return QStringLiteral(
        "Usage: klxctl [options] COMMAND [ARGUMENT] [COMMAND [ARGUMENT]...]\n"
        "\n"
        "The command-line companion of the KLX-1RT/2RT tool. Commands run in order over one\n"
        "connection; the run stops at the first command that fails.\n"
        "\n"
        "Commands:\n"
        "  info             connect and show the model, product, firmware, device and speed\n"
        "  upload FILE      read the controller and write FILE as a data file (.qtd)\n"
        "  download FILE    read the data file FILE and write it into the controller\n"
        "  verify FILE      read the controller and list every difference from FILE\n"
        "  status           one snapshot of the axes\n"
        "  watch            a snapshot per polling cycle until interrupted\n"
        "  send LINE        send one raw command line and show the replies\n"
        "\n"
        "Options:\n"
        "  -d, --device DEV     COM1..COM16 or USB (through the port table) or a device path\n"
        "  -s, --speed BPS      speed tried first: 9600 19200 38400 57600 115200\n"
        "      --simulator [MODEL]  use the built-in simulated controller\n"
        "                       (QT850KW, QT830K or QT830KW; default QT850KW)\n"
        "      --program        transfer only the programs\n"
        "      --parameters     transfer only the parameters, modes and home-search settings\n"
        "      --axis X|Y       transfer only one axis\n"
        "      --force          download programs that fail the program check\n"
        "      --json           info, status and watch print JSON (one object per line)\n"
        "      --count N        watch: stop after N cycles\n"
        "      --timeout MS     send: collect replies for MS milliseconds (default 500)\n"
        "  -q, --quiet          no progress line\n"
        "  -h, --help           this text\n"
        "  -V, --version        the version\n"
        "\n"
        "Exit codes: 0 done, 1 differences found, 2 bad command line, 3 no controller,\n"
        "4 device cannot be opened, 5 no answer during a command, 6 file error,\n"
        "7 programs fail the check (download without --force), 130 interrupted.\n");
}

} // namespace klxctl
