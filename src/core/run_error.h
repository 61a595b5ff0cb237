#pragma once

#include <QString>

namespace klx {

// A run-time failure (a file that cannot be read or written, say): the error number and
// description that ErrorQuestion reports before it asks.
struct RunError
{
    int number = 0;
    QString description;
};

} // namespace klx
