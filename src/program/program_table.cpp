/*
 * Holds the program grid as text: row 0 is the header, column 0 numbers the registers, and
 * register n sits in row n + 1. setUp sets the visible columns for a one- or two-axis model, and
 * field access maps an axis and field to a column, refusing fields the model lacks. Edits go
 * through setCell and the block operations, which clip to register rows and data columns and
 * report the changed rectangle through cellsChanged. Block text puts tabs between cells and
 * carriage returns between rows; the shift operations move rows by reading and rewriting it.
 */
#include "program/program_table.h"

#include <algorithm>

namespace klx {

namespace {

const QStringList &headerTexts()
{
    // Column order for the two-axis grid: REG, the X fields ending with Both, then the Y fields; a
    // one-axis grid uses only the leading columns.
    static const QStringList texts = {
        QStringLiteral("REG"),   QStringLiteral("Command"), QStringLiteral("Data"),
        QStringLiteral("Speed"), QStringLiteral("Timer"),   QStringLiteral("End P"),
        QStringLiteral("Both"),  QStringLiteral("Command"), QStringLiteral("Data"),
        QStringLiteral("Speed"), QStringLiteral("Timer"),   QStringLiteral("End P"),
    };
    return texts;
}

constexpr QChar kCellSeparator = QLatin1Char('\t');
constexpr QChar kRowSeparator = QLatin1Char('\r');

} // namespace

bool RegisterFields::operator==(const RegisterFields &other) const
{
    // Field texts are compared pairwise in order.
    return std::equal(std::begin(text), std::end(text), std::begin(other.text));
}

// Every row is sized for two axes up front, so a model switch only changes m_columns and clears
// cells.
ProgramTable::ProgramTable() : m_rows(kProgramRows, QStringList(kTwoAxisColumns))
{
    setUp(true);
}

void ProgramTable::setUp(bool twoAxisModel)
{
    m_columns = twoAxisModel ? kTwoAxisColumns : kOneAxisColumns;
    for (int r = 0; r < kProgramRows; ++r) {
        // Columns beyond the model are emptied, so switching to one axis drops the Y fields.
        for (int c = m_columns; c < kTwoAxisColumns; ++c)
            m_rows[r][c].clear();
    }
    for (int c = 0; c < m_columns; ++c)
        m_rows[0][c] = headerTexts().at(c);
    // Register labels count from 0 while their rows count from 1.
    for (int r = 1; r < kProgramRows; ++r)
        m_rows[r][0] = QString::number(r - 1);
    if (layoutChanged)
        layoutChanged();
}

QString ProgramTable::cell(int row, int column) const
{
    if (row < 0 || row >= kProgramRows || column < 0 || column >= m_columns)
        return {};
    return m_rows[row][column];
}

void ProgramTable::setCell(int row, int column, const QString &text)
{
    // Row 0 and column 0 are fixed labels and cannot be edited here.
    if (row < 1 || row >= kProgramRows || column < 1 || column >= m_columns)
        return;
    // Writing the same text sends no notice.
    if (m_rows[row][column] == text)
        return;
    m_rows[row][column] = text;
    notify({row, row, column, column});
}

int ProgramTable::fieldColumn(Axis axis, int field) const
{
    if (field < 0 || field >= kProgramFields)
        return -1;
    // Both exists only on the X side, and only for a two-axis model.
    if (field == FieldBoth && (axis != AxisX || !isTwoAxis()))
        return -1;
    if (axis == AxisY && !isTwoAxis())
        return -1;
    return commandColumn(axis) + field;
}

RegisterFields ProgramTable::registerFields(Axis axis, int regNo) const
{
    RegisterFields fields;
    for (int f = 0; f < kProgramFields; ++f) {
        const int column = fieldColumn(axis, f);
        if (column >= 0)
            fields[f] = cell(regNo + 1, column);
    }
    return fields;
}

void ProgramTable::setRegisterFields(Axis axis, int regNo, const RegisterFields &fields)
{
    for (int f = 0; f < kProgramFields; ++f) {
        const int column = fieldColumn(axis, f);
        if (column >= 0)
            setCell(regNo + 1, column, fields[f]);
    }
}

void ProgramTable::clearRegisters()
{
    clearBlock({1, kRegisterCount, 1, lastColumn()});
}

CellRect ProgramTable::clip(const CellRect &rect) const
{
    // The header row and label column lie outside every clipped rectangle, so block operations
    // never touch them.
    return {std::max(rect.top, 1), std::min(rect.bottom, kRegisterCount), std::max(rect.left, 1),
            std::min(rect.right, lastColumn())};
}

void ProgramTable::notify(const CellRect &rect)
{
    if (cellsChanged)
        cellsChanged(rect);
}

QString ProgramTable::blockText(const CellRect &rect) const
{
    const CellRect r = clip(rect);
    QStringList rows;
    for (int row = r.top; row <= r.bottom; ++row)
        rows.append(m_rows[row].mid(r.left, r.right - r.left + 1).join(kCellSeparator));
    return rows.join(kRowSeparator);
}

void ProgramTable::writeBlockText(const CellRect &rect, const QString &text)
{
    const CellRect r = clip(rect);
    const QStringList rows = text.split(kRowSeparator);
    // Rows or cells past the clipped rectangle are dropped; missing ones leave their cells as they
    // were.
    for (int i = 0; i < rows.size() && r.top + i <= r.bottom; ++i) {
        const QStringList cells = rows.at(i).split(kCellSeparator);
        for (int j = 0; j < cells.size() && r.left + j <= r.right; ++j)
            m_rows[r.top + i][r.left + j] = cells.at(j);
    }
    // One notice covers the whole clipped rectangle, whether or not any cell changed.
    notify(r);
}

void ProgramTable::clearBlock(const CellRect &rect)
{
    const CellRect r = clip(rect);
    for (int row = r.top; row <= r.bottom; ++row) {
        for (int c = r.left; c <= r.right; ++c)
            m_rows[row][c].clear();
    }
    notify(r);
}

void ProgramTable::shiftUp(int from, int n, int firstColumn, int lastColumn)
{
    // For example, from 3 with n 2 moves the rows from 5 onward up to start at row 3, and the rows
    // vacated at the bottom are then emptied.
    if (n >= 1 && n <= kRegisterCount - 1 && from + n <= kRegisterCount) {
        const QString moved = blockText({from + n, kRegisterCount, firstColumn, lastColumn});
        writeBlockText({from, kRegisterCount - n, firstColumn, lastColumn}, moved);
    }
    // The bottom clear runs even when the guard refuses the move.
    clearBlock({kProgramRows - n, kRegisterCount, firstColumn, lastColumn});
}

void ProgramTable::shiftDown(int at, int n, int firstColumn, int lastColumn)
{
    if (n >= 1 && n <= kRegisterCount - 1 && at + n <= kRegisterCount) {
        // The whole block is read before writing, so the copy does not overwrite rows it has yet
        // to move.
        const QString moved = blockText({at, kRegisterCount - n, firstColumn, lastColumn});
        writeBlockText({at + n, kRegisterCount, firstColumn, lastColumn}, moved);
    }
    // The n rows opened at the insertion point are emptied.
    clearBlock({at, at + n - 1, firstColumn, lastColumn});
}

} // namespace klx
