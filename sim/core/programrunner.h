#pragma once

#include "instruction.h"
#include "types.h"

#include <QList>

namespace klxsim {

class Machine;

// Executes the program registers of one axis, one register per millisecond at most.
class ProgramRunner
{
public:
    static constexpr int kMaxLoopDepth = 8;

    ProgramState state() const { return state_; }
    bool active() const { return state_ != ProgramState::Idle; }
    int pc() const { return pc_; }
    // The next tick executes the register at pc() (a dry run looks at it first).
    bool fetching() const
    {
        return active() && state_ != ProgramState::Paused && phase_ == Phase::Fetch;
    }

    void run(int reg);
    void stepOne(int reg);
    void pause(Machine &m, int axis);
    void resume(Machine &m, int axis);
    void end(Machine &m, int axis);
    void abort() { state_ = ProgramState::Idle; }
    void tick(Machine &m, int axis);

private:
    enum class Phase
    {
        Fetch,
        Move,
        Wait,
        Home
    };

    void begin(ProgramState state, int reg);
    void execute(Machine &m, int axis);
    void executeFlow(Machine &m, int axis, const Instruction &in);
    void loop(Machine &m, int axis, const Instruction &in);
    void startMove(Machine &m, int axis, const Instruction &in);
    void startCompanion(Machine &m, const Instruction &in);
    bool movesDone(const Machine &m, int axis) const;
    void finishMove(Machine &m, int axis);
    void wait(int ms);
    void next(int target);
    void fail(Machine &m, int axis);
    void stopped();

    struct Loop
    {
        int start;
        int left;
    };

    ProgramState state_ = ProgramState::Idle;
    Phase phase_ = Phase::Fetch;
    int pc_ = 0;
    Instruction current_;
    int waitMs_ = 0;
    qint64 target_ = 0; // counter target of the move, for resuming after a pause
    bool companion_ = false;
    qint64 companionTarget_ = 0;
    QList<Loop> loops_;
};

} // namespace klxsim
