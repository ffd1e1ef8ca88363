#pragma once

#include <QAbstractListModel>
#include <QStringList>

#include <vector>

// A list of text rows that grows mostly by the same rows again: each run of rows is kept once
// with the number of times it repeats, so appending rows that equal the last run costs no
// memory. The rows read as if every repetition were stored. The row count stops at INT_MAX
// (the most a model can show); rows appended beyond it are dropped.
class RepeatedRowsModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit RepeatedRowsModel(QObject *parent = nullptr);

    // Adds the rows, the given number of times over, after the ones already there.
    void appendRows(const QStringList &rows, int times = 1);
    // The distinct runs held, for checking that repeats cost nothing.
    int runCount() const { return int(m_runs.size()); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    struct Run
    {
        QStringList rows;
        // The first row of the run's first repetition, and how many repetitions follow it.
        qint64 firstRow = 0;
        qint64 repeats = 0;
    };

    qint64 storedRows() const;

    std::vector<Run> m_runs;
};
