/*
 * Decodes telnet byte streams with a five-state machine kept across feed calls, so an IAC sequence
 * split between chunks resumes where it stopped. It also builds outgoing negotiation and Com Port
 * Control frames. Data bytes are appended to the caller's data buffer, and WILL/WONT/DO/DONT and
 * completed subnegotiations to its event list; neither is cleared first. Outgoing payloads pass
 * through escape, so every IAC is doubled on the wire, and the SubIac state undoes that doubling
 * on input.
 */
#include "link/telnet_codec.h"

#include <initializer_list>
#include <utility>

namespace klx::telnet {

void Decoder::feed(const QByteArray &bytes, QByteArray &data, QList<Event> &events)
{
    for (const char c : bytes) {
        const auto b = quint8(c);
        switch (state_) {
        case State::Data:
            if (b == kIac)
                state_ = State::Iac;
            else
                data.append(c);
            break;
        case State::Iac:
            if (b == kIac) {
                data.append(c);
                state_ = State::Data;
            } else if (b >= kWill && b <= kDont) {
                verb_ = b;
                state_ = State::Option;
            } else if (b == kSb) {
                sub_ = Event{kSb, 0, {}};
                subHasOption_ = false;
                state_ = State::Sub;
            } else {
                state_ = State::Data; // NOP, GA and the like carry nothing for us
            }
            break;
        case State::Option:
            events.append(Event{verb_, b, {}});
            state_ = State::Data;
            break;
        case State::Sub:
            if (b == kIac) {
                state_ = State::SubIac;
            } else if (!subHasOption_) {
                sub_.option = b;
                subHasOption_ = true;
            } else {
                takeSubByte(c, data);
            }
            break;
        case State::SubIac:
            if (b == kSe) {
                events.append(std::exchange(sub_, Event{}));
                state_ = State::Data;
            } else {
                state_ = State::Sub;
                takeSubByte(c, data); // a doubled IAC
            }
            break;
        }
    }
}

void Decoder::takeSubByte(char c, QByteArray &data)
{
    if (sub_.payload.size() < kMaxSubnegotiation) {
        sub_.payload.append(c);
        return;
    }
    // Too long: dropped, and the byte that overflowed starts the data again.
    sub_ = Event{};
    ++dropped_;
    state_ = State::Data;
    // The bytes already gathered for the dropped subnegotiation are discarded and never emitted as
    // data.
    data.append(c);
}

void Decoder::reset()
{
    state_ = State::Data;
    sub_ = Event{};
    subHasOption_ = false;
    // The drop counter is zeroed too. verb_ needs no reset because it is always written before the
    // Option state reads it.
    dropped_ = 0;
}

QByteArray escape(const QByteArray &data)
{
    // Returns the input as it is when no byte needs doubling.
    if (!data.contains(char(kIac)))
        return data;
    QByteArray out;
    out.reserve(data.size() + 4);
    for (const char c : data) {
        out.append(c);
        if (quint8(c) == kIac)
            out.append(c);
    }
    return out;
}

static QByteArray bytes(std::initializer_list<quint8> list)
{
    QByteArray out;
    for (const quint8 b : list)
        out.append(char(b));
    return out;
}

QByteArray negotiation(quint8 verb, quint8 option)
{
    return bytes({kIac, verb, option});
}

QByteArray subnegotiation(quint8 option, const QByteArray &payload)
{
    return bytes({kIac, kSb, option}) + escape(payload) + bytes({kIac, kSe});
}

QByteArray comPortCommand(quint8 code, quint32 value)
{
    QByteArray payload(1, char(code));
    // Example: baud 9600 (0x00002580) gives the payload bytes 01 00 00 25 80. Other commands send
    // only the low byte of value.
    if (code == kSetBaudRate) {
        for (int shift = 24; shift >= 0; shift -= 8)
            payload.append(char((value >> shift) & 0xFF));
    } else {
        payload.append(char(value & 0xFF));
    }
    return subnegotiation(kComPort, payload);
}

std::optional<quint32> comPortValue(const QByteArray &payload)
{
    if (payload.isEmpty())
        return std::nullopt;
    // Reply code 101 carries a four-byte big-endian baud rate; any other code is read as a
    // one-byte value from the second byte.
    if (quint8(payload[0]) == kServerReply + kSetBaudRate) {
        if (payload.size() < 5)
            return std::nullopt;
        quint32 v = 0;
        for (int i = 1; i <= 4; ++i)
            v = (v << 8) | quint8(payload[i]);
        return v;
    }
    if (payload.size() < 2)
        return std::nullopt;
    return quint8(payload[1]);
}

} // namespace klx::telnet
