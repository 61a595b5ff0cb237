#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <optional>

namespace klx {

// Telnet framing with the Com Port Control option (RFC 2217), as device servers and ser2net
// speak it: data bytes with IAC doubled, option negotiation, and subnegotiations that carry
// the line settings.
namespace telnet {

inline constexpr quint8 kIac = 255;
inline constexpr quint8 kDont = 254;
inline constexpr quint8 kDo = 253;
inline constexpr quint8 kWont = 252;
inline constexpr quint8 kWill = 251;
inline constexpr quint8 kSb = 250;
inline constexpr quint8 kSe = 240;

inline constexpr quint8 kBinary = 0;
inline constexpr quint8 kSuppressGoAhead = 3;
inline constexpr quint8 kComPort = 44;

// Com Port Control commands from the client; the server answers each with the code + 100.
inline constexpr quint8 kSetBaudRate = 1;
inline constexpr quint8 kSetDataSize = 2;
inline constexpr quint8 kSetParity = 3;
inline constexpr quint8 kSetStopSize = 4;
inline constexpr quint8 kSetControl = 5;
inline constexpr quint8 kServerReply = 100;

inline constexpr quint8 kParityNone = 1;
inline constexpr quint8 kStopOne = 1;
inline constexpr quint8 kNoFlowControl = 1;

// One negotiation or subnegotiation received.
struct Event
{
    quint8 verb = 0; // kWill, kWont, kDo, kDont, or kSb with `payload`
    quint8 option = 0;
    QByteArray payload; // a subnegotiation's bytes after the option, IAC undoubled
};

// Splits a received stream into data and events; a sequence cut between two chunks is
// finished by the next chunk.
//
// A subnegotiation is kept until its IAC SE, at most kMaxSubnegotiation bytes: Com Port
// Control replies take a few bytes, so a longer one is a broken or hostile server. It is
// dropped (and counted) and what follows is read as data again, so the memory stays bounded
// and the replies behind it still come through.
class Decoder
{
public:
    static constexpr qsizetype kMaxSubnegotiation = 4096;

    void feed(const QByteArray &bytes, QByteArray &data, QList<Event> &events);
    void reset();
    // Subnegotiations dropped for their length since the last reset.
    int droppedSubnegotiations() const { return dropped_; }
    // Bytes held for an unfinished subnegotiation.
    qsizetype pendingBytes() const { return sub_.payload.size(); }

private:
    void takeSubByte(char c, QByteArray &data);

    enum class State
    {
        Data,
        Iac,
        Option,
        Sub,
        SubIac,
    };
    State state_ = State::Data;
    quint8 verb_ = 0;
    Event sub_;
    bool subHasOption_ = false;
    int dropped_ = 0;
};

// Data with every IAC doubled.
QByteArray escape(const QByteArray &data);
// IAC verb option.
QByteArray negotiation(quint8 verb, quint8 option);
// IAC SB option payload IAC SE, IAC in the payload doubled.
QByteArray subnegotiation(quint8 option, const QByteArray &payload);
// The Com Port Control command `code` with its value (the baud rate in four bytes, network
// order; the other settings in one).
QByteArray comPortCommand(quint8 code, quint32 value);
// The value of a server's reply to a command (code + 100); nothing when it is too short.
std::optional<quint32> comPortValue(const QByteArray &payload);

} // namespace telnet

} // namespace klx
