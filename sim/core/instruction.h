#pragma once

#include <QtGlobal>

namespace klxsim {

// One program register word as the controller executes it.
struct Instruction
{
    enum class Op
    {
        Invalid,
        Abs,
        Inc,
        Nop,
        Hom,
        Ijp,
        Out,
        Otp,
        Jmp,
        Rep,
        Rpe,
        Tim,
        End
    };

    Op op = Op::Invalid;
    qint32 position = 0; // ABS target or INC distance, in pulses
    int speed = 0;       // 0-3: drive speed 1-4
    int timer = 0;       // 0: none, 1-3: post timer 1-3
    bool endPulse = false;
    bool both = false;
    int number = 0; // IJP input, OUT/OTP output
    int value = 0;  // IJP/JMP target, OUT state, OTP width, REP count, TIM time

    bool isMove() const { return op == Op::Abs || op == Op::Inc; }

    // Decodes a word; fields outside what the controller can execute give Invalid.
    static Instruction decode(quint32 word, bool twoAxis);
};

// Input numbers of IJP: 0-3 the X sensor inputs Stop0-Stop2 and Inpos, 10-13 the same of Y,
// 20-24 the CN3 inputs Home, Strobe, X, Y and Mode0.
bool validInputNumber(int number, bool twoAxis);
// Output numbers of OUT and OTP: 0 Out0 of X, 10 Out0 of Y.
bool validOutputNumber(int number, bool twoAxis);

} // namespace klxsim
