// klxctl: the command-line companion of the KLX-1RT/2RT tool, for scripted and headless
// work: identify, back up, restore, verify and watch a controller.
#include "cli_options.h"
#include "cli_run.h"
#include "fleet.h"

#include "core/app_info.h"

#include <QCoreApplication>

#include <cstdio>

using namespace klxctl;

namespace {

void print(FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("klxctl"));
    QCoreApplication::setApplicationVersion(klx::appVersionText());
    QString error;
    const std::optional<CliOptions> options = parseCli(app.arguments().mid(1), error);
    if (!options) {
        print(stderr, QStringLiteral("klxctl: %1\nTry 'klxctl --help'.\n").arg(error));
        return ExitUsage;
    }
    if (options->help) {
        print(stdout, usageText());
        return ExitOk;
    }
    if (options->version) {
        print(stdout, QStringLiteral("klxctl %1\n").arg(klx::appVersionText()));
        return ExitOk;
    }
    return options->devices.isEmpty() ? runCli(*options) : runFleet(*options);
}
