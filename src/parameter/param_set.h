#pragma once

#include "core/axis.h"

#include <QString>
#include <QStringList>

namespace klx {

inline constexpr int kParamRows = 19;
inline constexpr int kModeItems = 11;
inline constexpr int kHomeItems = 16;

// The parameters of both axes; constructed with the defaults.
struct ParamSet
{
    ParamSet();

    double ParamTable[kParamRows][2];
    int ModeItem[2][kModeItems];
    int HomeItem[2][kHomeItems];
    bool ParaChanged[2];
    bool ScaleChanged[4];
};

struct ParamRowInfo
{
    int textId;
    QString name;
    double defaultValue;
    // Largest accepted value; for position rows the largest pulse count.
    double maximum;
    bool isPosition;
};

struct ListItemInfo
{
    QString label;
    QStringList choices;
    int defaultPosition;
};

// Metadata by row 0..18 and item index; out-of-range indexes throw std::out_of_range.
const ParamRowInfo &paramRow(int row);
const ListItemInfo &modeItem(int item);
const ListItemInfo &homeItem(int item);

// Whole-number rows take the value rounded (halves to even) within 1..maximum; position rows
// take a user value whose unrounded pulse count fits 24 bits.
bool acceptsParamValue(const ParamSet &p, int row, Axis axis, double value);
// The "Rang of Value" text: "1 - 8,000", or for positions the converted pulse range ends.
QString paramRangeText(const ParamSet &p, int row, Axis axis);
// Every whole-number row of the axis whose value the parameter window would refuse, one line each:
// "X Speed Multiplier: 600 (1 - 500)". Values from a data file are checked with it before
// they are written, since the controller keeps only the bits its registers hold.
QStringList paramValueProblems(const ParamSet &p, Axis axis);
// "#,##0" for whole-number rows, the axis's user format for positions.
QString formatParamValue(const ParamSet &p, int row, Axis axis, double value);

} // namespace klx
