#pragma once

#include "link/wire_trace.h"

#include <QObject>

namespace klx {

// The trace as text lines in a file, or on standard error for "-". Each line is written on
// its own, so the file is complete up to the last line when the program is killed.
//
// A target that cannot take the trace is known at once: a pipe that no program reads (a FIFO
// without a reader is never waited on) or a file whose first line cannot be written (a full
// device). A write that fails later (the reader went away, the disk is full) ends the trace
// and emits failed() once; it never raises SIGPIPE.
class WireTraceFile : public QObject
{
    Q_OBJECT
public:
    WireTraceFile(WireTrace &trace, const QString &path, QObject *parent = nullptr);
    ~WireTraceFile() override;

    // The trace is being written.
    bool isOpen() const { return fd_ >= 0; }
    // Why the trace is not written (did not open, or failed).
    QString error() const { return error_; }

signals:
    // A write failed: the trace has ended. Emitted from inside the link's tracing, so
    // receivers that act on the link connect queued.
    void failed(const QString &error);

private:
    bool open(const QString &path);
    bool writeLine(const WireEntry &e);
    void write(const WireEntry &e);
    void stop(int error);

    WireTrace &trace_;
    QString path_;
    int fd_ = -1;
    bool ownsFd_ = false;
    QString error_;
    int sink_ = 0;
};

} // namespace klx
