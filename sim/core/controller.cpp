/*
 * Wraps the simulated machine and its reply transmitter behind the host's serial view. receive()
 * splits incoming bytes into CR-terminated lines. Each line runs through a fresh Interpreter
 * against the machine, and any reply is queued on the transmitter with a due time in microseconds.
 * service() brings the machine up to the clock, emits the replies that are due and reschedules
 * itself. With the real clock a single-shot QTimer drives service(); with a virtual clock the
 * controller is a ClockClient, and the clock calls wake() at the times nextWakeMs() reports. Most
 * entry points that change the machine first advance it to now, so the change lands at the right
 * moment.
 */
#include "controller.h"

#include "interpreter.h"
#include "machine.h"
#include "replies.h"
#include "transmitter.h"

#include <QTimer>

namespace klxsim {

namespace {

// Once this many bytes are held, further bytes are discarded and the line is flagged as overlong,
// so at its CR it is dropped instead of being executed truncated.
constexpr int kMaxCommandLine = 64;  // the controller's receive buffer
// While an axis moves under the real clock, nextWakeMs asks for a wake this many ms past the
// machine's time; a virtual clock is stepped one millisecond at a time instead.
constexpr qint64 kMotionTickMs = 10; // real-clock stepping while something moves

int idx(Axis a)
{
    return axisIndex(a);
}

} // namespace

// Real-clock constructor: it owns a RealClock and a precise single-shot timer, parented to this
// object, whose timeout runs service().
Controller::Controller(Model model, QObject *parent)
    : QObject(parent), realClock_(std::make_unique<RealClock>())
{
    // clock_ must be set before init(), because init() starts the machine at nowMs().
    clock_ = realClock_.get();
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, [this] { service(); });
    init(model);
}

// Virtual-clock constructor: no timer is created, so scheduleWake() does nothing and progress
// depends on the clock calling wake(). Attaching after init() means the clock only ever sees a
// client that has a machine and a transmitter.
Controller::Controller(Model model, VirtualClock *clock, QObject *parent)
    : QObject(parent), clock_(clock), virtualClock_(clock)
{
    init(model);
    virtualClock_->attach(this);
}

// Detaching keeps the virtual clock from holding a pointer to a destroyed client.
Controller::~Controller()
{
    if (virtualClock_)
        virtualClock_->detach(this);
}

void Controller::init(Model model)
{
    // The machine is started at the current clock time, and the transmitter takes lineSpeed_,
    // which is 9600 unless set otherwise.
    machine_ = std::make_unique<Machine>(model);
    machine_->start(nowMs());
    transmitter_ = std::make_unique<Transmitter>();
    transmitter_->setLineSpeed(lineSpeed_);
}

qint64 Controller::nowMs() const
{
    return clock_->nowMs();
}

// State as of now: with the real clock the machine may be a few milliseconds behind.
const Machine &Controller::current() const
{
    // current() is const yet advances the machine: the const of the unique_ptr does not reach the
    // Machine it owns.
    machine_->advanceTo(nowMs());
    return *machine_;
}

Model Controller::model() const
{
    return machine_->model();
}

QString Controller::versionText() const
{
    return QString::fromLatin1(replies::version(model(), machine_->firmwareText()));
}

void Controller::setLineSpeed(int baud)
{
    // Both the speed the controller listens at and the speed the transmitter times replies by
    // change together; a host that keeps sending at the old speed has its chunks counted as
    // garbled.
    lineSpeed_ = baud;
    transmitter_->setLineSpeed(baud);
}

int Controller::lineSpeed() const
{
    return lineSpeed_;
}

void Controller::setTurnaroundMs(int ms)
{
    // Negative turnarounds clamp to zero.
    turnaroundMs_ = qMax(0, ms);
}

int Controller::turnaroundMs() const
{
    return turnaroundMs_;
}

void Controller::setPacing(bool on)
{
    transmitter_->setPacing(on);
}

bool Controller::pacing() const
{
    return transmitter_->pacing();
}

void Controller::setFirmwareText(const QByteArray &text)
{
    machine_->setFirmwareText(text);
}

void Controller::setAcceleration(bool on)
{
    // Motion up to now is worked out under the old ramp setting before the new one takes effect.
    machine_->advanceTo(nowMs());
    machine_->setAcceleration(on);
}

bool Controller::acceleration() const
{
    return machine_->acceleration();
}

void Controller::receive(const QByteArray &bytes, int hostBaud)
{
    // An unplugged controller ignores everything, so garbledChunks_ stops growing after unplug().
    if (unplugged_ || bytes.isEmpty())
        return;
    if (hostBaud != lineSpeed_) {
        // At the wrong speed the controller sees only framing errors; it drops the
        // partial line so that the next command at the right speed is read cleanly.
        ++garbledChunks_;
        lineBuffer_.clear();
        lineOverlong_ = false;
        return;
    }
    // The machine is caught up before any line executes, so commands act on the state at the time
    // they arrive.
    machine_->advanceTo(nowMs());
    // With pacing, each byte takes one character time, and the CR at index i is dated (i+1)
    // character times after now. If charTimeUs is 1000, a CR at index 4 arrives 5000 µs after now.
    const qint64 charUs = transmitter_->pacing() ? transmitter_->charTimeUs() : 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        // A bare LF is skipped entirely, so both CRLF and a bare CR end a line, but a bare LF
        // never does.
        if (c == '\n')
            continue;
        if (c != '\r') {
            // The overlong flag survives across receive() calls and is reset only at the next CR.
            if (lineBuffer_.size() >= kMaxCommandLine)
                lineOverlong_ = true;
            else
                lineBuffer_ += c;
            continue;
        }
        const bool dropped = lineOverlong_;
        // Buffer and flag are reset at every CR, so a dropped line does not affect the next one. A
        // lone CR gives an empty line, which is neither logged nor executed.
        const QByteArray line = std::exchange(lineBuffer_, QByteArray());
        lineOverlong_ = false;
        if (!dropped && !line.isEmpty())
            handleLine(line, nowMs() * 1000 + (i + 1) * charUs);
    }
    // Rescheduling is done once after all lines, since any of them may have queued a reply or
    // started motion.
    scheduleWake();
}

// The line and its first three characters are logged before interpreting, so rejected lines are
// counted too. The reply is due turnaroundMs after the CR arrived: a CR at 5000 µs with a
// turnaround of 2 gives 7000 µs. A speed change is applied only after its acknowledgement has been
// queued.
void Controller::handleLine(const QByteArray &line, qint64 arrivedUs)
{
    received_.append(QString::fromLatin1(line));
    ++commandCounts_[QString::fromLatin1(line.left(3))];
    Interpreter interpreter(*machine_);
    const Interpreter::Result r = interpreter.execute(line);
    if (!r.understood) {
        rejected_.append(QString::fromLatin1(line));
        return;
    }
    if (!r.reply.isEmpty())
        transmitter_->queueReply(r.reply, arrivedUs + qint64(turnaroundMs_) * 1000);
    if (r.lineSpeed > 0)
        setLineSpeed(r.lineSpeed);
}

// Does nothing once unplugged. Otherwise it advances the machine, emits the replies due by now (in
// microseconds) through transmit, and schedules the next wake.
void Controller::service()
{
    if (unplugged_)
        return;
    const qint64 now = nowMs();
    machine_->advanceTo(now);
    const QByteArray out = transmitter_->takeDue(now * 1000);
    if (!out.isEmpty())
        emit transmit(out);
    scheduleWake();
}

qint64 Controller::nextWakeMs() const
{
    if (unplugged_)
        return -1;
    qint64 next = -1;
    const qint64 due = transmitter_->nextDueUs();
    // The reply time is rounded up to whole ms, so the wake is never early: 7001 µs gives 8 ms.
    if (due >= 0)
        next = (due + 999) / 1000;
    // While the machine is active, the motion step is one ms past its own time under a virtual
    // clock, or kMotionTickMs under the real clock; the earlier of that step and the reply time
    // wins.
    if (machine_->active()) {
        const qint64 step = machine_->now() + (virtualClock_ ? 1 : kMotionTickMs);
        next = next < 0 ? step : qMin(next, step);
    }
    // A virtual clock gets now instead of a time already past.
    if (next >= 0 && next <= nowMs() && virtualClock_)
        next = nowMs();
    return next;
}

void Controller::wake()
{
    service();
}

void Controller::scheduleWake()
{
    if (!timer_)
        return;
    const qint64 next = nextWakeMs();
    if (next < 0) {
        timer_->stop();
        return;
    }
    // The delay is clamped to 0-1000 ms. A past time fires on the next event loop pass, and a time
    // more than a second away is rechecked after one second.
    timer_->start(int(qBound(qint64(0), next - nowMs(), qint64(1000))));
}

void Controller::setFault(Fault fault, int value)
{
    transmitter_->setFault(fault, value);
}

int Controller::fault(Fault fault) const
{
    return transmitter_->fault(fault);
}

void Controller::clearFaults()
{
    transmitter_->clearFaults();
}

void Controller::unplug()
{
    if (unplugged_)
        return;
    // From here on nextWakeMs returns -1, so a virtual clock stops waking it. Queued replies are
    // cleared and the timer stopped. Repeated calls return early, so unplugged() is emitted once.
    unplugged_ = true;
    transmitter_->clear();
    if (timer_)
        timer_->stop();
    emit unplugged();
}

bool Controller::isUnplugged() const
{
    return unplugged_;
}

void Controller::injectError(Axis axis, AxisError error, int detail)
{
    machine_->advanceTo(nowMs());
    AxisUnit &u = machine_->unit(idx(axis));
    u.raiseError(error);
    // A detail of 0 leaves the existing detail byte unchanged.
    if (detail != 0)
        u.errorDetail = quint8(detail);
    scheduleWake();
}

void Controller::forceInput(Axis axis, AxisInput input, InputForce force)
{
    machine_->advanceTo(nowMs());
    machine_->unit(idx(axis)).force[int(input)] = force;
    // A forced input may be a limit or stop input, so the safety inputs are checked at once
    // instead of at the machine's next step.
    machine_->checkSafetyInputs();
    scheduleWake();
}

bool Controller::inputActive(Axis axis, AxisInput input) const
{
    return current().unit(idx(axis)).inputActive(input);
}

void Controller::setCn3Input(Cn3Input input, bool active)
{
    machine_->advanceTo(nowMs());
    machine_->setCn3(int(input), active);
}

bool Controller::cn3InputActive(Cn3Input input) const
{
    return machine_->cn3Active(int(input));
}

void Controller::setMachineLayout(Axis axis, const MachineLayout &layout)
{
    machine_->advanceTo(nowMs());
    machine_->setLayout(idx(axis), layout);
}

MachineLayout Controller::machineLayout(Axis axis) const
{
    return machine_->unit(idx(axis)).layout;
}

void Controller::startProgramExternally(Axis axis, int reg)
{
    machine_->advanceTo(nowMs());
    // The true flag marks the run as externally started; the host's PRG command passes false.
    machine_->programRun(idx(axis), reg, true);
    scheduleWake();
}

void Controller::startHomeExternally(Axis axis)
{
    machine_->advanceTo(nowMs());
    machine_->homeStart(idx(axis), true);
    scheduleWake();
}

void Controller::powerCycle()
{
    machine_->advanceTo(nowMs());
    machine_->powerCycle();
    scheduleWake();
}

qint32 Controller::position(Axis axis) const
{
    // The inspection getters go through current(), so they report state as of the clock and not as
    // of the last event.
    return current().unit(idx(axis)).motion.position();
}

qint64 Controller::machinePosition(Axis axis) const
{
    return current().unit(idx(axis)).motion.machinePosition();
}

int Controller::speed(Axis axis) const
{
    return current().unit(idx(axis)).motion.speedPps();
}

bool Controller::isBusy(Axis axis) const
{
    return current().unit(idx(axis)).busy();
}

bool Controller::isHoming(Axis axis) const
{
    return current().unit(idx(axis)).home.active();
}

ProgramState Controller::programState(Axis axis) const
{
    return current().unit(idx(axis)).program.state();
}

int Controller::currentRegister(Axis axis) const
{
    return current().unit(idx(axis)).program.pc();
}

quint8 Controller::errorBits(Axis axis) const
{
    return current().unit(idx(axis)).errorBits;
}

quint8 Controller::errorDetail(Axis axis) const
{
    return current().unit(idx(axis)).errorDetail;
}

quint16 Controller::outputs() const
{
    return current().outputs();
}

quint16 Controller::statusWord1(Axis axis) const
{
    return current().unit(idx(axis)).statusWord1();
}

quint16 Controller::statusWord2(Axis axis) const
{
    return current().statusWord2(idx(axis));
}

quint32 Controller::registerValue(Axis axis, int reg) const
{
    return current().registers(idx(axis)).read32(reg);
}

void Controller::setRegisterValue(Axis axis, int reg, quint32 value)
{
    // Writes straight into the register file without advancing the machine first.
    machine_->registers(idx(axis)).write32(reg, value);
}

QStringList Controller::receivedLines() const
{
    return received_;
}

QStringList Controller::rejectedLines() const
{
    return rejected_;
}

// The reply, dropped and garbled counters are left as they are.
void Controller::clearLogs()
{
    received_.clear();
    rejected_.clear();
    commandCounts_.clear();
}

int Controller::commandCount(const QString &keyword) const
{
    // Keys are the first three characters of each received line, so a keyword never seen returns
    // 0.
    return commandCounts_.value(keyword);
}

int Controller::replyCount() const
{
    return transmitter_->replyCount();
}

int Controller::droppedReplyCount() const
{
    return transmitter_->droppedCount();
}

int Controller::garbledChunkCount() const
{
    return garbledChunks_;
}

} // namespace klxsim
