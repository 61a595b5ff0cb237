/*
 * Fills the parameter window's row captions: mode and home-search item labels go to their lblHead
 * slots, and parameter rows take their texts from the string table.
 */
#include "operation/parameter_record.h"

#include "core/strings.h"

namespace klx {

int modeHeadIndex(int item)
{
    if (item == 9)
        return 12;
    if (item == 10)
        return 26;
    return item;
}

int homeHeadIndex(int item)
{
    // For example, home item 13 goes to label 9 and item 0 to label 13.
    return item >= 13 ? item - 4 : item + 13;
}

ParameterRecord::ParameterRecord()
{
    for (int item = 0; item < kModeItems; ++item)
        lblHead[modeHeadIndex(item)].text = modeItem(item).label;
    for (int item = 0; item < kHomeItems; ++item)
        lblHead[homeHeadIndex(item)].text = homeItem(item).label;
    for (int row = 0; row < kParamRows; ++row)
        lblParaHead[row].text = Str(paramRow(row).textId);
}

} // namespace klx
