// klx: the operator and programming tool of the KLX-1RT/2RT motion controllers.
#include "application.h"
#include "options.h"
#include "qt_options.h"
#include "screenshots.h"

#include "core/app_info.h"
#include "core/strings.h"

#include <QApplication>

#include <cstdio>

namespace {

void print(FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// Skips argv[0], so the parser sees only the arguments.
QStringList arguments(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return args;
}

bool hasDisplay(const QStringList &args)
{
    // A -platform option or any of these environment variables counts as a display.
    return namesQtPlatform(args) || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

} // namespace

int main(int argc, char **argv)
{
    QString error;
    const QStringList args = arguments(argc, argv);
    const std::optional<Options> options = parseOptions(args, error);
    if (!options) {
        print(stderr, QStringLiteral("klx: %1\nTry 'klx --help'.\n").arg(error));
        // Exit code 2 means a command line that was not understood.
        return 2;
    }
    if (options->help) {
        print(stdout, usageText());
        return 0;
    }
    if (options->version) {
        print(stdout, QStringLiteral("klx %1\n").arg(klx::appVersionText()));
        return 0;
    }
    const bool screenshots = !options->screenshots.isEmpty();
    // A screenshot run without a display switches to the offscreen platform, and the check below
    // then passes because QT_QPA_PLATFORM is set.
    if (screenshots && !hasDisplay(args))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!hasDisplay(args)) {
        print(stderr, noDisplayText());
        return 3;
    }
    // Created only after --help, --version and the display check, so those work without a display.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("klx"));
    QApplication::setApplicationVersion(klx::appVersionText());
    // Lets docks and task bars match the windows to the desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(KLX_APP_ID));
    if (screenshots)
        return takeScreenshots(options->screenshots);
    Application application(*options);
    // A false start, such as another running instance, ends with exit code 0.
    if (!application.start())
        return 0;
    if (!options->file.isEmpty())
        application.openDataFile(options->file);
    return QApplication::exec();
}
