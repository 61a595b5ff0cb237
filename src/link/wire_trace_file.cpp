#include "link/wire_trace_file.h"

#include <cstdio>

namespace klx {

WireTraceFile::WireTraceFile(WireTrace &trace, const QString &path) : trace_(trace)
{
    const bool opened =
        path == QLatin1String("-")
            ? file_.open(fileno(stderr), QIODevice::WriteOnly | QIODevice::Unbuffered)
            : (file_.setFileName(path),
               file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered));
    if (!opened) {
        error_ = QStringLiteral("cannot write the trace to %1: %2").arg(path, file_.errorString());
        return;
    }
    sink_ = trace_.addSink([this](const WireEntry &e) { write(e); });
}

WireTraceFile::~WireTraceFile()
{
    if (sink_)
        trace_.removeSink(sink_);
}

void WireTraceFile::write(const WireEntry &e)
{
    // Unbuffered: one write per line, so nothing waits in this process when it is killed.
    file_.write((formatWireLine(e) + QLatin1Char('\n')).toUtf8());
}

} // namespace klx
