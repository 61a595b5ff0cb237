/*
 * Shows the program table to a Qt view, with every model row and column one past the view's
 * because the table's row 0 and column 0 hold the headings. Cells and headers are read from the
 * table on each request, so the model keeps only the column count. refresh compares that count
 * with the table to choose between a full model reset and a change signal over every cell and the
 * horizontal header.
 */
#include "ui/program_grid_model.h"

#include "program/program_table.h"

namespace klx {

namespace {

// Data columns of both axes are right-aligned, all others centred.
bool isDataColumn(int tableColumn)
{
    return tableColumn == 2 || tableColumn == 8;
}

} // namespace

ProgramGridModel::ProgramGridModel(const ProgramTable &table, QObject *parent)
    : QAbstractTableModel(parent), table_(table), columns_(table.columnCount() - 1)
{}

int ProgramGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : table_.rowCount() - 1;
}

int ProgramGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columns_;
}

QVariant ProgramGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return table_.cell(index.row() + 1, index.column() + 1);
    if (role == Qt::TextAlignmentRole) {
        // Alignment is chosen by table column: model column 1 is table column 2, so it is
        // right-aligned.
        const Qt::Alignment h =
            isDataColumn(index.column() + 1) ? Qt::AlignRight : Qt::AlignHCenter;
        return QVariant::fromValue(h | Qt::AlignVCenter);
    }
    return {};
}

QVariant ProgramGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return table_.cell(0, section + 1);
    return table_.cell(section + 1, 0);
}

void ProgramGridModel::refresh()
{
    const int columns = table_.columnCount() - 1;
    // A new column count changes the model's shape, which dataChanged cannot describe, so views
    // are reset instead.
    if (columns != columns_) {
        beginResetModel();
        columns_ = columns;
        endResetModel();
        return;
    }
    emit dataChanged(index(0, 0), index(rowCount() - 1, columns_ - 1));
    emit headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
}

} // namespace klx
