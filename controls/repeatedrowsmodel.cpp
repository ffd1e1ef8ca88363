#include "repeatedrowsmodel.h"

#include <algorithm>
#include <climits>

RepeatedRowsModel::RepeatedRowsModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

qint64 RepeatedRowsModel::storedRows() const
{
    if (m_runs.empty())
        return 0;
    const Run &last = m_runs.back();
    return last.firstRow + last.repeats * last.rows.size();
}

void RepeatedRowsModel::appendRows(const QStringList &rows, int times)
{
    const qint64 before = storedRows();
    // Past INT_MAX no view could reach the rows; they are not even counted, so that the counts
    // themselves cannot overflow (INT_MAX rows repeated INT_MAX times still fit in 64 bits).
    if (rows.isEmpty() || times <= 0 || before >= INT_MAX)
        return;
    const qint64 after = before + qint64(rows.size()) * times;
    beginInsertRows(QModelIndex(), int(before), int(std::min<qint64>(after, INT_MAX) - 1));
    if (!m_runs.empty() && m_runs.back().rows == rows)
        m_runs.back().repeats += times;
    else
        m_runs.push_back({rows, before, times});
    endInsertRows();
}

int RepeatedRowsModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return int(std::min<qint64>(storedRows(), INT_MAX));
}

QVariant RepeatedRowsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)
        || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const qint64 row = index.row();
    // The last run that starts at or before the row holds it.
    const auto after = std::upper_bound(m_runs.cbegin(), m_runs.cend(), row,
        [](qint64 wanted, const Run &run) { return wanted < run.firstRow; });
    const Run &run = *(after - 1);
    return run.rows.at(int((row - run.firstRow) % run.rows.size()));
}

Qt::ItemFlags RepeatedRowsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}
