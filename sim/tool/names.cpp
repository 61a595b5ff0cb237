/*
 * Maps operator words to the simulator's enums and back through small fixed tables of text and
 * value pairs. lookup walks a table, compares without regard to case and returns the first match
 * or an empty optional. nameOf walks a table for a value and returns its text, or an empty string
 * when the value is absent. The order of the fault table is the order faultNames lists, so it sets
 * the order in help and error texts.
 */
#include "names.h"

#include <array>
#include <utility>

namespace klxsim::tool::names {

namespace {

// Linear search, so "DROP" and "drop" both find Fault::DropEveryNth.
template <typename T, std::size_t N>
std::optional<T> lookup(const std::array<std::pair<const char *, T>, N> &table, const QString &name)
{
    for (const auto &[text, value] : table) {
        if (name.compare(QLatin1String(text), Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

// Gives the text of the first entry holding value, or an empty string.
template <typename T, std::size_t N>
QString nameOf(const std::array<std::pair<const char *, T>, N> &table, T value)
{
    for (const auto &[text, v] : table) {
        if (v == value)
            return QLatin1String(text);
    }
    return {};
}

const std::array<std::pair<const char *, Model>, 3> kModels = {{
    {"QT850KW", Model::QT850KW},
    {"QT830K", Model::QT830K},
    {"QT830KW", Model::QT830KW},
}};

// One short operator name per Fault value, in enum order; help and option errors list the names in
// this order.
const std::array<std::pair<const char *, Fault>, kFaultCount> kFaults = {{
    {"silent", Fault::Silent},
    {"drop", Fault::DropEveryNth},
    {"delay", Fault::DelayReplies},
    {"split", Fault::SplitReply},
    {"lf", Fault::LfAfterCr},
    {"garbage", Fault::GarbageLine},
    {"overlong", Fault::OverlongLine},
    {"nocr", Fault::MissingCr},
}};

const std::array<std::pair<const char *, AxisInput>, kAxisInputCount> kInputs = {{
    {"stop0", AxisInput::Stop0},
    {"stop1", AxisInput::Stop1},
    {"stop2", AxisInput::Stop2},
    {"inpos", AxisInput::Inpos},
    {"limit+", AxisInput::LimitPlus},
    {"limit-", AxisInput::LimitMinus},
    {"alarm", AxisInput::Alarm},
    {"emg", AxisInput::Emg},
}};

// The words for the CN3 inputs; "home" here and "home" in kErrors do not clash, since each lookup
// uses its own table.
const std::array<std::pair<const char *, Cn3Input>, 12> kCn3 = {{
    {"home", Cn3Input::Home},
    {"strobe", Cn3Input::Strobe},
    {"x", Cn3Input::X},
    {"y", Cn3Input::Y},
    {"mode0", Cn3Input::Mode0},
    {"mode1", Cn3Input::Mode1},
    {"regsl0", Cn3Input::RegSL0},
    {"regsl1", Cn3Input::RegSL1},
    {"regsl2", Cn3Input::RegSL2},
    {"regsl3", Cn3Input::RegSL3},
    {"regsl4", Cn3Input::RegSL4},
    {"regsl5", Cn3Input::RegSL5},
}};

const std::array<std::pair<const char *, AxisError>, 8> kErrors = {{
    {"soft+", AxisError::SoftLimitPlus},
    {"soft-", AxisError::SoftLimitMinus},
    {"hard+", AxisError::HardLimitPlus},
    {"hard-", AxisError::HardLimitMinus},
    {"alarm", AxisError::Alarm},
    {"emg", AxisError::Emg},
    {"program", AxisError::Program},
    {"home", AxisError::Home},
}};

} // namespace

std::optional<Model> model(const QString &name)
{
    return lookup(kModels, name);
}

QString modelName(Model model)
{
    return nameOf(kModels, model);
}

std::optional<Fault> fault(const QString &name)
{
    return lookup(kFaults, name);
}

QString faultName(Fault fault)
{
    return nameOf(kFaults, fault);
}

// The names in table order, for help and error messages.
QStringList faultNames()
{
    QStringList list;
    for (const auto &entry : kFaults)
        list.append(QLatin1String(entry.first));
    return list;
}

std::optional<AxisInput> axisInput(const QString &name)
{
    return lookup(kInputs, name);
}

QString axisInputName(AxisInput input)
{
    return nameOf(kInputs, input);
}

std::optional<Cn3Input> cn3Input(const QString &name)
{
    return lookup(kCn3, name);
}

std::optional<AxisError> axisError(const QString &name)
{
    return lookup(kErrors, name);
}

// Accepts only X, Y and XY in any case; "YX" is refused, and XY always lists X before Y.
std::optional<QList<Axis>> axes(const QString &text)
{
    const QString t = text.toUpper();
    if (t == QLatin1String("X"))
        return QList<Axis>{Axis::X};
    if (t == QLatin1String("Y"))
        return QList<Axis>{Axis::Y};
    if (t == QLatin1String("XY"))
        return QList<Axis>{Axis::X, Axis::Y};
    return std::nullopt;
}

} // namespace klxsim::tool::names
