#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <array>
#include <initializer_list>

namespace klx::telnet {

// The option negotiation of one connection: the state of every option on each side, and the
// answers a received request needs (RFC 1143, without its queue: this side never changes its
// mind while a request of its own is open). A request that would not change an option gets
// no answer, so two parties cannot ping-pong; and each option gets at most kAnswersPerOption
// answers, so a server that keeps asking for what was refused cannot make this side talk
// without end either.
class Options
{
public:
    static constexpr int kAnswersPerOption = 16;

    enum class State : quint8
    {
        No,
        Yes,
        WantNo,
        WantYes,
    };

    // `local`: the options this side agrees to perform (it answers DO with WILL); `remote`:
    // the ones it lets the server perform (it answers WILL with DO). All others are refused.
    Options(std::initializer_list<quint8> local, std::initializer_list<quint8> remote);

    // What to send after a received WILL, WONT, DO or DONT (empty when nothing).
    QByteArray receive(quint8 verb, quint8 option);
    // Offers to perform `option` (IAC WILL); empty when it is on or already offered.
    QByteArray offer(quint8 option);
    // From now on a request to perform `option` is refused (it stays on if it is on).
    void stopAccepting(quint8 option) { local_[option].accepted = false; }
    // Every option off, the answers counted anew, the options taken as at construction.
    void reset();

    State local(quint8 option) const { return local_[option].state; }
    State remote(quint8 option) const { return remote_[option].state; }
    // Requests left unanswered because their option had used up its answers.
    int ignored(quint8 option) const { return ignored_[option]; }

private:
    struct Side
    {
        State state = State::No;
        bool accepted = false;
        bool acceptedAtStart = false;
    };
    QByteArray follow(Side &side, bool enable, quint8 yes, quint8 no, quint8 option);
    QByteArray answer(quint8 verb, quint8 option);

    std::array<Side, 256> local_{};
    std::array<Side, 256> remote_{};
    std::array<int, 256> answers_{};
    std::array<int, 256> ignored_{};
};

} // namespace klx::telnet
