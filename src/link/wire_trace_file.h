#pragma once

#include "link/wire_trace.h"

#include <QFile>

namespace klx {

// The trace as text lines in a file, or on standard error for "-". Each line is written
// and flushed on its own, so the file is complete up to the last line when the program is
// killed.
class WireTraceFile
{
public:
    WireTraceFile(WireTrace &trace, const QString &path);
    ~WireTraceFile();
    WireTraceFile(const WireTraceFile &) = delete;
    WireTraceFile &operator=(const WireTraceFile &) = delete;

    bool isOpen() const { return file_.isOpen(); }
    // Why the file did not open.
    QString error() const { return error_; }

private:
    void write(const WireEntry &e);

    WireTrace &trace_;
    QFile file_;
    QString error_;
    int sink_ = 0;
};

} // namespace klx
