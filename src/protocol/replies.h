#pragma once

#include <QString>
#include <optional>

namespace klx {

enum class ReplyName
{
    POS,
    SPD,
    VER,
    IDC,
    INR,
    ERD,
    IXS,
    IHS,
    IXR,
    IHR
};

// The reply's name when the line starts with one and is long enough for it.
std::optional<ReplyName> recognizeReply(const QString &line);

// The eight hexadecimal digits after the first "," of an IXR reply.
std::optional<QString> ixrValue(const QString &line);

} // namespace klx
