#pragma once

#include "link/wire_trace.h"

#include <QAbstractTableModel>
#include <QTimer>

#include <deque>

namespace klx {

// The communication log as a table over the link's wire trace: the rows are the traced lines
// that pass the filters. It takes new lines in batches (every kRefreshMs while live), never
// as they are traced, so the poll cycle never waits for the window.
class CommLogModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int kRefreshMs = 100;
    enum Column
    {
        TimeColumn,
        DirectionColumn,
        TextColumn,
        NoteColumn,
        ColumnCount
    };
    // Qt::UserRole: true for a row that reports an error.
    static constexpr int ErrorRole = Qt::UserRole;

    explicit CommLogModel(WireTrace &trace, QObject *parent = nullptr);

    // Polling traffic hidden (errors of the poll cycle stay).
    void setHidePolling(bool on);
    // Only lines the link dropped, late replies, timeouts, port errors and removals.
    void setOnlyErrors(bool on);
    // Only lines whose text or note contains `text` (any case).
    void setFind(const QString &text);
    bool accepts(const WireEntry &e) const;

    // Paused: the rows stay as they are while the trace goes on recording.
    void setPaused(bool on);
    bool paused() const { return paused_; }
    // Traced lines not yet taken into the rows (what a pause holds back).
    qsizetype waiting() const;
    // Live: new lines are taken every kRefreshMs (while the window is shown).
    void setLive(bool on);
    // Takes the lines traced since the last refresh; drops rows that left the ring.
    void refresh();
    // Forgets every line traced so far.
    void clear();

    const WireEntry &entry(int row) const { return trace_.ring().at(rows_[size_t(row)]); }
    // The rows as text lines, the trace file's format.
    QString text(const QList<int> &rows) const;
    QString allText() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

signals:
    // After each refresh, whether or not it took lines (the window's line count).
    void refreshed();

private:
    void rebuild();
    void takeNew();
    void dropGone();

    WireTrace &trace_;
    std::deque<quint64> rows_; // sequence numbers in the ring
    quint64 next_ = 0;         // the first sequence not yet looked at
    bool hidePolling_ = false;
    bool onlyErrors_ = false;
    bool paused_ = false;
    QString find_;
    QTimer timer_;
};

} // namespace klx
