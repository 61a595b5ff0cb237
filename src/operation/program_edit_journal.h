#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <deque>

namespace klx {

class ProgramTable;

// The register cells of the program table (rows 1..64, columns 1..last), enough to put an
// edit back.
struct ProgramCells
{
    QVector<QStringList> rows;
    bool operator==(const ProgramCells &other) const { return rows == other.rows; }
};

ProgramCells TakeProgramCells(const ProgramTable &table);

// One program edit the operator can take back: its name ("Enter", "Cut", "Paste", "Delete",
// "Insert") and the table before and after it.
struct ProgramEdit
{
    QString name;
    ProgramCells before;
    ProgramCells after;
};

// The edits made in the program edit window, numbered from the start of the run, for the
// window's undo history; only the last few are kept.
struct ProgramEditJournal
{
    static constexpr int kKept = 100;
    std::deque<ProgramEdit> edits;
    int end = 0;   // number of the edit after the last one
    int reset = 0; // counts the table fills (upload, data file, model) that end the history

    int first() const { return end - int(edits.size()); }
    void add(ProgramEdit edit)
    {
        edits.push_back(std::move(edit));
        ++end;
        if (int(edits.size()) > kKept)
            edits.pop_front();
    }
};

// One edit of the table under way: the cells are taken before it, and commit() keeps the
// edit in the journal when it changed them.
class ProgramEditRecorder
{
public:
    ProgramEditRecorder(ProgramEditJournal &journal, const ProgramTable &table, QString name);
    // True when the edit changed the table and was kept.
    bool commit();

private:
    ProgramEditJournal &journal_;
    const ProgramTable &table_;
    QString name_;
    ProgramCells before_;
};

} // namespace klx
