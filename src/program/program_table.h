#pragma once

#include "core/axis.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace klx {

inline constexpr int kRegisterCount = 64;
inline constexpr int kProgramRows = kRegisterCount + 1; // row 0 is the header
inline constexpr int kTwoAxisColumns = 12;
inline constexpr int kOneAxisColumns = 6;

// Offsets of a register's fields from the axis's command column.
enum ProgramField : int
{
    FieldCommand = 0,
    FieldData = 1,
    FieldSpeed = 2,
    FieldTimer = 3,
    FieldEndP = 4,
    FieldBoth = 5, // X of the two-axis model only
};
inline constexpr int kProgramFields = 6;

// The cells of one register of one axis, by ProgramField.
struct RegisterFields
{
    QString text[kProgramFields];

    QString &operator[](int field) { return text[field]; }
    const QString &operator[](int field) const { return text[field]; }
    bool operator==(const RegisterFields &other) const;
};

// A rectangle of cells, rows top..bottom and columns left..right, inclusive.
struct CellRect
{
    int top = 1;
    int bottom = 1;
    int left = 1;
    int right = 1;
};

// The programs of both axes as the editor's grid shows them: 65 rows (row 0 the header,
// row r register r - 1) and 12 columns (two-axis model) or 6 (one-axis model) of text.
class ProgramTable
{
public:
    ProgramTable();

    // Column count, header texts and register numbers; register cells of the columns that
    // remain keep their text.
    void setUp(bool twoAxisModel);
    bool isTwoAxis() const { return m_columns == kTwoAxisColumns; }
    int rowCount() const { return kProgramRows; }
    int columnCount() const { return m_columns; }
    int lastColumn() const { return m_columns - 1; }

    // Empty text for a cell outside the table.
    QString cell(int row, int column) const;
    // Cells outside the table, and the fixed row 0 and column 0, are not written.
    void setCell(int row, int column, const QString &text);

    static int commandColumn(Axis axis) { return axis == AxisX ? 1 : 7; }
    // The columns of a field of the axis, or -1 where the layout has none (Both of Y).
    int fieldColumn(Axis axis, int field) const;
    RegisterFields registerFields(Axis axis, int regNo) const;
    // Writes every field the layout has for the axis.
    void setRegisterFields(Axis axis, int regNo, const RegisterFields &fields);

    void clearRegisters();

    // Block text: cells separated by Tab, rows by CR.
    QString blockText(const CellRect &rect) const;
    void writeBlockText(const CellRect &rect, const QString &text);
    void clearBlock(const CellRect &rect);
    // Deletes n rows of the column block at row `from`, moving the rows below up.
    void shiftUp(int from, int n, int firstColumn, int lastColumn);
    // Inserts n empty rows of the column block at row `at`, dropping the last n rows.
    void shiftDown(int at, int n, int firstColumn, int lastColumn);

    // Whole-axis column blocks of Delete and Insert.
    CellRect xBlock() const { return {1, kRegisterCount, 1, isTwoAxis() ? 6 : 5}; }
    CellRect yBlock() const { return {1, kRegisterCount, 7, 11}; }

    // Changed while off line, so not in the controller; per axis.
    bool PrgChanged[2] = {false, false};
    // A whole-table fill is running; the editor ignores its change events meanwhile.
    bool PrgLoading = false;

    // Hand-over points for a view model: cells of a rectangle changed, or the layout changed.
    std::function<void(const CellRect &)> cellsChanged;
    std::function<void()> layoutChanged;

private:
    CellRect clip(const CellRect &rect) const;
    void notify(const CellRect &rect);

    int m_columns = kTwoAxisColumns;
    QVector<QStringList> m_rows;
};

} // namespace klx
