#include "operation/session.h"

#include "core/axis.h"

namespace klx {

Session::Session(Prompter &prompter_, Settings &settings_)
    : prompter(prompter_), settings(settings_), link(*this)
{}

bool Session::isTwoAxis() const
{
    return isTwoAxisModel(state.ModelName);
}

bool Session::isOneAxis() const
{
    return isOneAxisModel(state.ModelName);
}

} // namespace klx
