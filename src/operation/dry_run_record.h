#pragma once

#include "core/view_state.h"
#include "dryrun/dry_run.h"
#include "operation/dry_run_report.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace klx {

// How an IJP input is taken in the dry run: asked when a program reaches it, or set.
enum class DryRunInputChoice : int
{
    Ask = 0,
    On = 1,
    Off = 2,
};

// One input of the programs' IJP registers, shown as a list cmbInput(i).
struct DryRunInputRow
{
    int number = 0;
    QString name; // "21 CN3 Strobe"
    DryRunInputChoice choice = DryRunInputChoice::Ask;
};

// The dry run window: the run's settings, its report and the data of its two pictures (the
// X-Y path and position against time), positions in user units.
struct DryRunRecord
{
    QString title = QStringLiteral("Dry Run");
    Control lblFrom{QStringLiteral("From REG")};
    Control txtFrom{QStringLiteral("0")};
    std::array<Control, 2> chkAxis{{{QStringLiteral("X")}, {QStringLiteral("Y")}}};
    QList<DryRunInputRow> inputs;
    Control cmdRun{QStringLiteral("Run")};
    Control cmdCsv{QStringLiteral("Save CSV..."), false};
    Control cmdClose{QStringLiteral("Close")};
    QStringList lstReport;

    bool twoAxis = true;
    bool hasResult = false;
    DryRunResult result;
    QList<DryRunSegment> segments;
    std::array<double, 2> unitsPerPulse{{1.0, 1.0}};
    int selectedSegment = -1;
    int runSerial = 0; // counts the runs, so the pictures know when to rebuild

    bool windowVisible = false;
    bool enabled = true;
};

} // namespace klx
