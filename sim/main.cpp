// klx-sim: a simulated KLX-1RT/2RT on a pseudo-terminal, for the application, tests and
// any serial program.
#include "core/controller.h"
#include "tool/control_channel.h"
#include "tool/control_commands.h"
#include "tool/options.h"
#include "tool/pty_endpoint.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

using namespace klxsim;
using namespace klxsim::tool;

namespace {

// Flushes after every line so a program reading the pipe sees the device path and each control
// reply at once.
void printLine(FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

// Makes bytes readable for the trace: CR and LF become \r and \n, and any byte outside 32 to 126
// becomes \xHH, so byte 0x02 shows as \x02.
QString visible(const QByteArray &bytes)
{
    QString out;
    for (char c : bytes) {
        if (c == '\r')
            out += QStringLiteral("\\r");
        else if (c == '\n')
            out += QStringLiteral("\\n");
        else if (c < 32 || c > 126)
            out += QStringLiteral("\\x%1").arg(uchar(c), 2, 16, QLatin1Char('0'));
        else
            out += QLatin1Char(c);
    }
    return out;
}

void configure(Controller &ctl, const Options &o)
{
    ctl.setLineSpeed(o.speed);
    ctl.setTurnaroundMs(o.turnaroundMs);
    ctl.setPacing(o.pacing);
    ctl.setAcceleration(o.acceleration);
    // Faults are applied in the order they were given on the command line.
    for (const auto &[fault, value] : o.faults)
        ctl.setFault(fault, value);
}

// Connects the pseudo-terminal and the controller in both directions. With trace on, host bytes
// are logged on standard error with '>' and the baud the endpoint reported, and controller bytes
// with '<', which keeps standard output for the device path and control replies.
void wire(Controller &ctl, PtyEndpoint &pty, bool trace)
{
    QObject::connect(
        &pty, &PtyEndpoint::received, &ctl, [&ctl, trace](const QByteArray &bytes, int baud) {
            if (trace)
                printLine(stderr, QStringLiteral("> %1 (%2)").arg(visible(bytes)).arg(baud));
            ctl.receive(bytes, baud);
        });
    QObject::connect(&ctl, &Controller::transmit, &pty, [&pty, trace](const QByteArray &bytes) {
        if (trace)
            printLine(stderr, QStringLiteral("< %1").arg(visible(bytes)));
        pty.write(bytes);
    });
}

void serveControl(ControlChannel &channel, ControlCommands &commands, bool ignoreEof)
{
    // Each line from standard input runs as one control command; its reply lines go to standard
    // output, and a quit outcome ends the event loop.
    QObject::connect(&channel, &ControlChannel::line, &channel, [&commands](const QString &text) {
        const ControlCommands::Outcome outcome = commands.execute(text);
        for (const QString &l : outcome.lines)
            printLine(stdout, l);
        if (outcome.quit)
            QCoreApplication::quit();
    });
    // Without --ignore-eof, the end of standard input also ends the simulator.
    if (!ignoreEof)
        QObject::connect(&channel, &ControlChannel::closed, qApp, &QCoreApplication::quit);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("klx-sim"));
    Options options;
    QString error;
    // Exit status is 2 for bad options, 1 when no pseudo-terminal can be made and 0 for help and
    // version.
    if (!parseOptions(app.arguments(), &options, &error)) {
        printLine(stderr, QStringLiteral("klx-sim: %1\nTry 'klx-sim --help'.").arg(error));
        return 2;
    }
    if (options.help) {
        std::fputs(usageText().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (options.version) {
        printLine(stdout, QStringLiteral("klx-sim " KLX_VERSION_TEXT));
        return 0;
    }
    PtyEndpoint pty;
    if (!pty.open(&error)) {
        printLine(stderr, QStringLiteral("klx-sim: cannot create a pseudo-terminal: ") + error);
        return 1;
    }
    if (!options.link.isEmpty()) {
        // Any existing entry at the link path is removed first, since QFile::link does not replace
        // one; a failed link is reported but does not stop the simulator.
        QFile::remove(options.link);
        if (!QFile::link(pty.slavePath(), options.link))
            printLine(stderr, QStringLiteral("klx-sim: cannot create link ") + options.link);
    }
    Controller ctl(options.model);
    configure(ctl, options);
    wire(ctl, pty, options.trace);
    // The path is printed only after the controller is wired, so a client that opens it at once is
    // served.
    printLine(stdout, pty.slavePath());

    ControlCommands commands(ctl, pty);
    ControlChannel channel;
    serveControl(channel, commands, options.ignoreEof);
    StopSignals stop;
    QObject::connect(&stop, &StopSignals::stopRequested, &app, &QCoreApplication::quit);
    const int rc = app.exec();
    if (!options.link.isEmpty())
        QFile::remove(options.link);
    return rc;
}
