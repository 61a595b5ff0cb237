#pragma once

#include "operation/parameter_record.h"

#include <QString>

namespace klx {

class Session;

enum class ArrowKey
{
    Up,
    Down,
    Left,
    Right
};

// Creation of the window, once: lists with their defaults, the boxes showing the parameter
// set's defaults, "Mode" selected, no row edited.
void ParameterWindowCreate(Session &s);
// Shows the parameter set in every list and box again (after an upload or a data file).
void ParameterWindowRefresh(Session &s);

// The range text of the row into lblRang.
void ShowRange(Session &s, int axis, int row);
// Validates the box's text; reformats the box, or shows the table value again on refusal.
bool CheckParamEntry(Session &s, int axis, int row);
// Stores the shown value; sends it on line, marks the axis changed off line.
void ApplyParamEntry(Session &s, int axis, int row);

// Events of the entry boxes. `text` is the box's text after the operator's change.
void ParamBoxFocused(Session &s, ParamBox box);
void ParamBoxEdited(Session &s, ParamBox box, const QString &text);
void ParamBoxEnter(Session &s, ParamBox box);
void ParamBoxLeft(Session &s, ParamBox box);
void ParamBoxArrow(Session &s, ParamBox box, ArrowKey key);

// A list entry chosen by the operator.
void ModeListChosen(Session &s, int axis, int item, int position);
void HomeListChosen(Session &s, int axis, int item, int position);

void ParameterTabChosen(Session &s, int page);
void ParameterShow(Session &s);
void ParameterClose(Session &s);

// The parameter window's part of applying the model: title and the Y column.
void ParameterApplyModel(Session &s, const QString &productName, bool yEnabled);

} // namespace klx
