/*
 * Parses controller register lines: a three-character reply name, a blank, an axis letter X or Y
 * with a hexadecimal register number, and for a read a comma and eight hex digits.
 * matchRegisterReply checks these in order: the name must be listed in the request's answers, the
 * key must equal the command's own, and for a read the value must be well formed.
 */
#include "link/register_exchange.h"

namespace klx {

namespace {

constexpr int kNameLength = 3;
constexpr int kValueDigits = 8;

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

} // namespace

RegisterRequest RegisterRequest::read(const QString &command)
{
    // A read is answered only by its own command name, so "IXR X5" expects a reply starting "IXR".
    return {command, {command.left(kNameLength)}, true};
}

RegisterRequest RegisterRequest::write(const QString &command, const QStringList &answers)
{
    return {command, answers, false};
}

std::optional<RegisterKey> registerKeyOf(QStringView line)
{
    // At least one character must follow the blank. For example, "IXR X3F,FFFFFFFF" is cut at the
    // comma to "X3F" and trimmed, giving axis X and register 0x3F.
    if (line.size() <= kNameLength + 1 || line[kNameLength] != u' ')
        return std::nullopt;
    QStringView rest = line.mid(kNameLength + 1);
    const qsizetype comma = rest.indexOf(u',');
    if (comma >= 0)
        rest = rest.left(comma);
    rest = rest.trimmed();
    if (rest.size() < 2 || (rest[0] != u'X' && rest[0] != u'Y'))
        return std::nullopt;
    bool ok = false;
    const quint32 reg = rest.mid(1).toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    return RegisterKey{rest[0], reg};
}

std::optional<QString> registerValueOf(QStringView line)
{
    const qsizetype comma = line.indexOf(u',');
    if (comma < 0)
        return std::nullopt;
    const QStringView value = line.mid(comma + 1).trimmed();
    if (value.size() != kValueDigits)
        return std::nullopt;
    for (QChar c : value) {
        if (!isHexDigit(c))
            return std::nullopt;
    }
    return value.toString();
}

ReplyMatch matchRegisterReply(const RegisterRequest &request, QStringView line)
{
    const QStringView name = line.left(kNameLength);
    const bool named = std::any_of(request.answers.cbegin(), request.answers.cend(),
                                   [&](const QString &a) { return name == a; });
    if (!named)
        return ReplyMatch::Unrelated;
    const std::optional<RegisterKey> asked = registerKeyOf(request.command);
    const std::optional<RegisterKey> echoed = registerKeyOf(line);
    // If the command itself has no parsable key, no line ever matches it.
    if (!asked || !echoed || !(*asked == *echoed))
        return ReplyMatch::Unrelated;
    // A write's reply is accepted without its value being inspected.
    if (request.readsValue && !registerValueOf(line))
        return ReplyMatch::Malformed;
    return ReplyMatch::Answer;
}

} // namespace klx
