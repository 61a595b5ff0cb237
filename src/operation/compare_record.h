#pragma once

#include <QList>
#include <QString>

namespace klx {

// One line of the compare window: a value the controller holds otherwise.
struct CompareRow
{
    QString axis;       // "X", "Y"
    QString item;       // "Jog Speed 1", "register 5 Data"
    QString ours;       // the tool's or the data file's value
    QString controller; // the controller's value
};

// The compare window: what the controller was compared with and every difference.
struct CompareRecord
{
    bool windowVisible = false;
    bool enabled = true;
    QString oursHeading = QStringLiteral("Tool"); // "Tool" or the data file's name
    QString summary;
    QList<CompareRow> rows;
    int generation = 0; // counts the comparisons, so the window redraws the table once each
};

} // namespace klx
