#pragma once

#include <QAbstractTableModel>

namespace klx {

class ProgramTable;

// The program table as the grid shows it: model row r is table row r + 1 (register r),
// model column c is table column c + 1; the table's row 0 and column 0 are the headers.
class ProgramGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ProgramGridModel(const ProgramTable &table, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The table changed: its layout (column count) or any of its cells.
    void refresh();

private:
    const ProgramTable &table_;
    int columns_;
};

} // namespace klx
