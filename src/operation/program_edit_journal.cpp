#include "operation/program_edit_journal.h"

#include "program/program_table.h"

namespace klx {

ProgramCells TakeProgramCells(const ProgramTable &table)
{
    ProgramCells cells;
    cells.rows.reserve(kRegisterCount);
    for (int row = 1; row <= kRegisterCount; ++row) {
        QStringList line;
        for (int column = 1; column < table.columnCount(); ++column)
            line.append(table.cell(row, column));
        cells.rows.append(line);
    }
    return cells;
}

} // namespace klx
