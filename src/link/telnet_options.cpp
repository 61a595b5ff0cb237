#include "link/telnet_options.h"

#include "link/telnet_codec.h"

namespace klx::telnet {

Options::Options(std::initializer_list<quint8> local, std::initializer_list<quint8> remote)
{
    for (const quint8 o : local)
        local_[o].accepted = local_[o].acceptedAtStart = true;
    for (const quint8 o : remote)
        remote_[o].accepted = remote_[o].acceptedAtStart = true;
}

void Options::reset()
{
    for (std::array<Side, 256> *sides : {&local_, &remote_}) {
        for (Side &s : *sides) {
            s.state = State::No;
            s.accepted = s.acceptedAtStart;
        }
    }
    answers_.fill(0);
    ignored_.fill(0);
}

QByteArray Options::offer(quint8 option)
{
    Side &side = local_[option];
    if (side.state != State::No)
        return {};
    side.state = State::WantYes;
    return negotiation(kWill, option);
}

QByteArray Options::receive(quint8 verb, quint8 option)
{
    if (answers_[option] >= kAnswersPerOption) {
        ++ignored_[option];
        return {};
    }
    const QByteArray out = answer(verb, option);
    if (!out.isEmpty())
        ++answers_[option];
    return out;
}

QByteArray Options::answer(quint8 verb, quint8 option)
{
    switch (verb) {
    case kWill:
    case kWont:
        return follow(remote_[option], verb == kWill, kDo, kDont, option);
    case kDo:
    case kDont:
        return follow(local_[option], verb == kDo, kWill, kWont, option);
    default:
        return {};
    }
}

// One side of an option after the peer asked to turn it on (`enable`) or off. Only a
// request that changes the option is answered; an answer to our own request is taken
// silently.
QByteArray Options::follow(Side &side, bool enable, quint8 yes, quint8 no, quint8 option)
{
    switch (side.state) {
    case State::No:
        if (!enable)
            return {};
        if (!side.accepted)
            return negotiation(no, option);
        side.state = State::Yes;
        return negotiation(yes, option);
    case State::Yes:
        if (enable)
            return {};
        side.state = State::No;
        return negotiation(no, option);
    case State::WantNo:
        side.state = State::No; // WILL/DO in answer to our refusal: it stays off
        return {};
    case State::WantYes:
        side.state = enable ? State::Yes : State::No;
        return {};
    }
    return {};
}

} // namespace klx::telnet
