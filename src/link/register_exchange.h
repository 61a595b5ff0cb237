#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtGlobal>

#include <optional>

namespace klx {

// One register command and what answers it. The controller echoes the axis and register of
// the request ("IXR X3F" is answered "IXR X3F,FFFFFFFF"), so a reply is matched to its request
// by that echo: a late reply to an earlier register is never taken for this one.
struct RegisterRequest
{
    QString command;     // "IXR X5", "IXS X5,C5000010", "IHS XE6,000A"
    QStringList answers; // reply names that acknowledge it
    bool readsValue = false;

    static RegisterRequest read(const QString &command);
    static RegisterRequest write(const QString &command, const QStringList &answers);
};

enum class RegisterOutcome
{
    Accepted,  // a reply that echoes the request (with a well-formed value for a read)
    NoReply,   // every try timed out, or the link is off line
    Malformed, // the controller answered this register, every time with an unreadable value
    Cancelled, // the operator cancelled while waiting
};

struct RegisterResult
{
    RegisterOutcome outcome = RegisterOutcome::NoReply;
    QString reply; // the accepted line, or the last malformed one
    QString value; // a read's eight hexadecimal digits

    bool accepted() const { return outcome == RegisterOutcome::Accepted; }
};

// The axis letter and register number a register line names ("IXR X3F,..." -> X, 0x3F).
struct RegisterKey
{
    QChar axis;
    quint32 reg = 0;
    bool operator==(const RegisterKey &) const = default;
};
std::optional<RegisterKey> registerKeyOf(QStringView line);

// The register value of a read reply: the text after the first "," without surrounding
// blanks, exactly eight hexadecimal digits; nothing when it is not.
std::optional<QString> registerValueOf(QStringView line);

enum class ReplyMatch
{
    Unrelated, // another name, axis or register: not an answer to this request
    Answer,
    Malformed, // echoes the request but its value cannot be read
};
ReplyMatch matchRegisterReply(const RegisterRequest &request, QStringView line);

} // namespace klx
