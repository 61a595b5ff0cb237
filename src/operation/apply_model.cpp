/*
 * Fits the main window and the session state to one model. ApplyModel first builds the product
 * name and title, then switches the Y-axis controls of the main window on or off, then clears the
 * auto-start, program, home and jog run state. After that it saves the main data through
 * SaveGetRegistryMainData and gives the working windows the same product name and Y flag. Last, it
 * marks the views changed.
 */
#include "operation/apply_model.h"

#include "core/axis.h"
#include "operation/main_choices.h"
#include "operation/main_enabling.h"
#include "operation/session.h"
#include "operation/working_windows.h"

namespace klx {

namespace {

void applyTitles(Session &s, const QString &m)
{
    s.state.ProductName = productNameOf(s.state.ModelName);
    // Worked: a model whose prefix is "QT830" gets " 1Axis", so the title is the product name, "
    // 1Axis" and the controller text; any other prefix gets " 2Axis".
    const QString axes = modelPrefix(m.trimmed()) == QLatin1String("QT830")
                             ? QStringLiteral(" 1Axis")
                             : QStringLiteral(" 2Axis");
    s.main.title = s.state.ProductName + axes + QStringLiteral(" Mortion Controller");
}

void enableMainY(MainRecord &w, bool e)
{
    for (Control *c :
         {&w.lblY, &w.cmdClear[1], &w.lblPosition[1], &w.lblSpeed[1], &w.cmdRun[1], &w.cmdStop[1],
          &w.cmdRun[3], &w.txtPulse[1], &w.txtSpeed5[1], &w.upSpeed5[1], &w.cmbSpeedR[1]})
        c->enabled = e;
    w.pctRun[1].enabled = e;
    w.lblYrun.enabled = e;
    w.pctError[1].enabled = e;
    w.lblYerr.enabled = e;
    for (Control *c : {&w.cmdJOY, &w.chkHome[0], &w.chkHome[1], &w.chkProgram[0], &w.chkProgram[1],
                       &w.menuUpPrg[2], &w.menuUpPara[2]})
        c->enabled = e;
}

void resetRunState(Session &s)
{
    s.state.AutoStartActive = false;
    PrgLabelReset(s);
    HomeLabelReset(s);
    s.state.JogRunning = {false, false};
}

} // namespace

QString productNameOf(const QString &modelName)
{
    return isTwoAxisModel(modelName) ? QStringLiteral("KLX-2RT") : QStringLiteral("KLX-1RT");
}

void ApplyModel(Session &s, const QString &m)
{
    applyTitles(s, m);
    s.main.menuPort[17].visible = false;
    // e is false only for the "QT830" prefix; the main window and the working windows get this
    // same flag, so both agree on the Y axis.
    const bool e = modelPrefix(m) != QLatin1String("QT830");
    enableMainY(s.main, e);
    resetRunState(s);
    SaveGetRegistryMainData(s);
    // The program edit, parameter and input/output windows: titles, Y controls, grid.
    ApplyModelWorkingWindows(s, s.state.ProductName, e);
    s.views.touch();
}

} // namespace klx
