#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// What the bar and the pie gauge share: a share of 0 to 100 percent in a fore colour over a
// back colour, written as a percentage.
class ProgressGauge : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor ForeColor READ foreColor WRITE setForeColor NOTIFY foreColorChanged)
    Q_PROPERTY(QColor BackColor READ backColor WRITE setBackColor NOTIFY backColorChanged)
    Q_PROPERTY(int Progress READ progress WRITE setProgress NOTIFY progressChanged)

public:
    explicit ProgressGauge(QWidget *parent = nullptr);

    QColor foreColor() const { return m_foreColor; }
    void setForeColor(const QColor &color);
    QColor backColor() const { return m_backColor; }
    void setBackColor(const QColor &color);
    int progress() const { return m_progress; }
    // The range is 0 to 100; a value outside it is ignored and the old one kept.
    void setProgress(int progress);
    // The progress as the gauge writes it, "37%".
    QString percentText() const;

Q_SIGNALS:
    void foreColorChanged(const QColor &color);
    void backColorChanged(const QColor &color);
    void progressChanged(int progress);

private:
    QColor m_foreColor = Qt::black;
    QColor m_backColor = Qt::white;
    int m_progress = 0;
};
