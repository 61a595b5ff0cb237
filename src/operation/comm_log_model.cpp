/*
 * Shows the wire trace ring as table rows that hold ring sequence numbers, not copies of entries.
 * takeNew appends the accepted entries from next_ up to the ring's end, and rebuild filters the
 * whole ring again when a filter changes. dropGone removes rows whose entries the ring has
 * overwritten. While live, the timer calls refresh; pausing stops appends but not the removal of
 * gone rows.
 */
#include "operation/comm_log_model.h"

#include <algorithm>

namespace klx {

CommLogModel::CommLogModel(WireTrace &trace, QObject *parent)
    : QAbstractTableModel(parent), trace_(trace)
{
    timer_.setInterval(kRefreshMs);
    connect(&timer_, &QTimer::timeout, this, &CommLogModel::refresh);
    next_ = trace_.ring().beginSeq();
    refresh();
}

// Error entries pass the polling filter even when polling is hidden; the find text matches the
// line or its note, ignoring case.
bool CommLogModel::accepts(const WireEntry &e) const
{
    const bool error = isWireError(e.mark);
    if (onlyErrors_ && !error)
        return false;
    if (hidePolling_ && e.poll && !error)
        return false;
    if (find_.isEmpty())
        return true;
    return e.text.contains(find_, Qt::CaseInsensitive) ||
           wireNote(e).contains(find_, Qt::CaseInsensitive);
}

void CommLogModel::setHidePolling(bool on)
{
    if (hidePolling_ == on)
        return;
    hidePolling_ = on;
    rebuild();
}

void CommLogModel::setOnlyErrors(bool on)
{
    if (onlyErrors_ == on)
        return;
    onlyErrors_ = on;
    rebuild();
}

void CommLogModel::setFind(const QString &text)
{
    if (find_ == text)
        return;
    find_ = text;
    rebuild();
}

void CommLogModel::setPaused(bool on)
{
    paused_ = on;
    if (!on)
        refresh();
}

qsizetype CommLogModel::waiting() const
{
    const WireRing &ring = trace_.ring();
    // Counts the entries added since the last take, leaving out those already dropped: with
    // beginSeq 40, next_ 30 and endSeq 100 it gives 60.
    return qsizetype(ring.endSeq() - std::max(next_, ring.beginSeq()));
}

void CommLogModel::setLive(bool on)
{
    if (on) {
        refresh();
        timer_.start();
    } else {
        timer_.stop();
    }
}

// Rows whose lines the ring has let go of (it keeps the newest kRingLines).
void CommLogModel::dropGone()
{
    // rows_ holds rising sequence numbers, so the gone rows are always a prefix.
    const quint64 begin = trace_.ring().beginSeq();
    size_t gone = 0;
    while (gone < rows_.size() && rows_[gone] < begin)
        ++gone;
    if (gone == 0)
        return;
    beginRemoveRows({}, 0, int(gone) - 1);
    rows_.erase(rows_.begin(), rows_.begin() + qsizetype(gone));
    endRemoveRows();
}

void CommLogModel::refresh()
{
    takeNew();
    emit refreshed();
}

void CommLogModel::takeNew()
{
    dropGone();
    if (paused_)
        return;
    const WireRing &ring = trace_.ring();
    std::vector<quint64> added;
    // Starting at beginSeq when next_ has fallen behind skips the entries overwritten before they
    // were taken.
    for (quint64 seq = std::max(next_, ring.beginSeq()); seq < ring.endSeq(); ++seq)
        if (accepts(ring.at(seq)))
            added.push_back(seq);
    // next_ moves to the end even past rejected entries, so each entry is judged once until a
    // rebuild.
    next_ = ring.endSeq();
    if (added.empty())
        return;
    const int first = int(rows_.size());
    beginInsertRows({}, first, first + int(added.size()) - 1);
    rows_.insert(rows_.end(), added.begin(), added.end());
    endInsertRows();
}

void CommLogModel::rebuild()
{
    beginResetModel();
    rows_.clear();
    const WireRing &ring = trace_.ring();
    // A paused log keeps its end: the filters apply to what it shows.
    const quint64 end = paused_ ? std::max(next_, ring.beginSeq()) : ring.endSeq();
    // Starting from beginSeq lets a filter change bring back rows for entries that were taken and
    // rejected before.
    for (quint64 seq = ring.beginSeq(); seq < end; ++seq)
        if (accepts(ring.at(seq)))
            rows_.push_back(seq);
    next_ = end;
    endResetModel();
    emit refreshed();
}

void CommLogModel::clear()
{
    // Clearing moves the ring's begin to its end while sequence numbers keep counting, so rebuild
    // leaves no rows and next_ at the end.
    trace_.ring().clear();
    rebuild();
}

QString CommLogModel::text(const QList<int> &rows) const
{
    QString out;
    for (const int row : rows)
        if (row >= 0 && row < rowCount())
            out += formatWireLine(entry(row)) + QLatin1Char('\n');
    return out;
}

QString CommLogModel::allText() const
{
    QString out;
    for (const quint64 seq : rows_)
        out += formatWireLine(trace_.ring().at(seq)) + QLatin1Char('\n');
    return out;
}

int CommLogModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int CommLogModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CommLogModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const WireEntry &e = entry(index.row());
    // ErrorRole is answered for every column; only the time column is right-aligned.
    if (role == ErrorRole)
        return isWireError(e.mark);
    if (role == Qt::TextAlignmentRole && index.column() == TimeColumn)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case TimeColumn:
        return wireTimeText(e.timeNs);
    case DirectionColumn:
        return wireDirText(e.dir);
    case TextColumn:
        return e.text;
    // Every column past the text column shows the note.
    default:
        return wireNote(e);
    }
}

QVariant CommLogModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    switch (section) {
    case TimeColumn:
        return QStringLiteral("Time (ms)");
    case DirectionColumn:
        return QStringLiteral("Dir");
    case TextColumn:
        return QStringLiteral("Line");
    case NoteColumn:
        return QStringLiteral("Note");
    }
    return {};
}

} // namespace klx
