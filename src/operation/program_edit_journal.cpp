/*
 * Records program-table edits for undo by comparing snapshots of the register cells: the recorder
 * takes one when built and another in commit(), and the journal gets an entry only when they
 * differ.
 */
#include "operation/program_edit_journal.h"

#include "program/program_table.h"

namespace klx {

ProgramEditRecorder::ProgramEditRecorder(ProgramEditJournal &journal, const ProgramTable &table,
                                         QString name)
    : journal_(journal), table_(table), name_(std::move(name)), before_(TakeProgramCells(table))
{}

bool ProgramEditRecorder::commit()
{
    ProgramCells after = TakeProgramCells(table_);
    // An edit that left every cell as it was adds nothing, and the journal's end number stays the
    // same.
    if (after == before_)
        return false;
    journal_.add({name_, std::move(before_), std::move(after)});
    return true;
}

ProgramCells TakeProgramCells(const ProgramTable &table)
{
    ProgramCells cells;
    cells.rows.reserve(kRegisterCount);
    for (int row = 1; row <= kRegisterCount; ++row) {
        QStringList line;
        // Column 0 is skipped, so a table with 5 columns gives 4 cells per row.
        for (int column = 1; column < table.columnCount(); ++column)
            line.append(table.cell(row, column));
        cells.rows.append(line);
    }
    return cells;
}

} // namespace klx
