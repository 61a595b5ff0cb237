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
    double maximum;
    bool isPosition;
};

struct ListItemInfo
{
    QString label;
    QStringList choices;
    int defaultPosition;
};

const ParamRowInfo &paramRow(int row);
const ListItemInfo &modeItem(int item);
const ListItemInfo &homeItem(int item);

bool acceptsParamValue(const ParamSet &p, int row, Axis axis, double value);
QString paramRangeText(const ParamSet &p, int row, Axis axis);
QString formatParamValue(const ParamSet &p, int row, Axis axis, double value);

} // namespace klx
