// The data-file reader on any bytes, and the round trip behind "save, open, save": a file
// the reader took is written, read again and written again. The second writing must equal
// the first, the written file must hold every block whole, and the controller must receive
// the same from both readings.
#include "fuzz_support.h"

#include "core/numbers.h"
#include "datafile/data_format.h"
#include "datafile/data_reader.h"
#include "datafile/file_access.h"
#include "parameter/param_registers.h"
#include "parameter/param_set.h"
#include "parameter/scaling.h"
#include "program/register_word.h"

#include <QDateTime>

using namespace klx;

namespace {

constexpr double kLowestPulses = -8388608;
constexpr double kHighestPulses = 8388607;

struct Content
{
    explicit Content(bool twoAxis) { program.setUp(twoAxis); }
    ParamSet params;
    ProgramTable program;
};

QByteArray written(const Content &c, const QString &model)
{
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 5));
    const QStringList lines =
        dataFileLines(c.params, c.program, model, QStringLiteral("V1.00"), when);
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
}

// A move whose position the controller can take; others are refused before a download.
bool sendableMove(const Content &c, Axis axis, int reg)
{
    const RegisterFields f = c.program.registerFields(axis, reg);
    const QString command = f[FieldCommand].trimmed();
    if (command != QLatin1String("ABS") && command != QLatin1String("INC"))
        return true;
    const double pulses = ToPulses(c.params, axis, parseNumber(f[FieldData]).value_or(0));
    return pulses >= kLowestPulses && pulses <= kHighestPulses;
}

// What a download would send of an axis whose values pass its checks.
void checkSameWire(const Content &a, const Content &b, Axis axis)
{
    if (!paramValueProblems(a.params, axis).isEmpty())
        return;
    for (int reg16 : ParamDownloadRegisters()) {
        FUZZ_CHECK(ParamRegisterValue(a.params, axis, reg16).pulses ==
                   ParamRegisterValue(b.params, axis, reg16).pulses);
    }
    for (int reg = 0; reg < kRegisterCount; ++reg) {
        if (sendableMove(a, axis, reg)) {
            FUZZ_CHECK(EncodeRegister(a.program, a.params, axis, reg) ==
                       EncodeRegister(b.program, b.params, axis, reg));
        }
    }
}

void roundTrip(const QByteArray &input, const QString &model)
{
    const bool twoAxis = isTwoAxisModel(model);
    Content first(twoAxis);
    if (ReadDataContent(input, model, first.params, first.program).header != DataHeader::Ok)
        return;
    const QByteArray once = written(first, model);
    Content second(twoAxis);
    const DataRead again = ReadDataContent(once, model, second.params, second.program);
    FUZZ_CHECK(again.header == DataHeader::Ok);
    FUZZ_CHECK(again.blocks.firstLacking(modelBlocks(twoAxis)).isEmpty());
    FUZZ_CHECK(written(second, model) == once);
    checkSameWire(first, second, AxisX);
    if (twoAxis)
        checkSameWire(first, second, AxisY);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > size_t(kMaxDataFileBytes))
        return 0;
    const QByteArray input = fuzzBytes(data, size);
    roundTrip(input, QStringLiteral("QT850KW"));
    roundTrip(input, QStringLiteral("QT830K"));
    return 0;
}
