/*
 * Identifies a reply by its first three characters and rejects POS, SPD and VER lines too short to
 * hold their fields. It also pulls the eight-hex-digit value out of an IXR reply.
 */
#include "protocol/replies.h"

#include <QRegularExpression>

namespace klx {

namespace {

struct NamedReply
{
    const char *name;
    ReplyName reply;
};

constexpr NamedReply kReplies[] = {
    {"POS", ReplyName::POS}, {"SPD", ReplyName::SPD}, {"VER", ReplyName::VER},
    {"IDC", ReplyName::IDC}, {"INR", ReplyName::INR}, {"ERD", ReplyName::ERD},
    {"IXS", ReplyName::IXS}, {"IHS", ReplyName::IHS}, {"IXR", ReplyName::IXR},
    {"IHR", ReplyName::IHR},
};

// Status lines shorter than their fixed fields are garbled and dropped as a whole.
constexpr int kMinStatusLength = 15;
constexpr int kMaxShortVersion = 5;

bool longEnough(ReplyName name, const QString &line)
{
    switch (name) {
    case ReplyName::POS:
    case ReplyName::SPD:
        return line.size() >= kMinStatusLength;
    case ReplyName::VER:
        // Matches the five-character floor that takeVersion applies to version lines.
        return line.trimmed().size() > kMaxShortVersion;
    default:
        return true;
    }
}

} // namespace

std::optional<ReplyName> recognizeReply(const QString &line)
{
    const QString head = line.left(3);
    for (const NamedReply &r : kReplies) {
        // The match is case-sensitive, and a line under three characters matches no name.
        if (head == QLatin1String(r.name))
            return longEnough(r.reply, line) ? std::optional(r.reply) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<QString> ixrValue(const QString &line)
{
    static const QRegularExpression hex8(QStringLiteral("^[0-9A-Fa-f]{8}$"));
    const int comma = line.indexOf(QLatin1Char(','));
    if (!line.startsWith(QLatin1String("IXR")) || comma < 0)
        return std::nullopt;
    // Only text after the first comma counts, with spaces and tabs removed: "IXR X, 0000 FF0A"
    // yields "0000FF0A", while a second comma fails the pattern.
    QString value = line.mid(comma + 1);
    value.remove(QLatin1Char(' '));
    value.remove(QLatin1Char('\t'));
    if (!hex8.match(value).hasMatch())
        return std::nullopt;
    return value;
}

} // namespace klx
