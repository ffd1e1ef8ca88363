#pragma once

#include <QColor>
#include <QDate>
#include <QStringList>
#include <QWidget>

// One month as a grid: a header row of short weekday names starting with StartOfWeek
// (0 Sunday to 6 Saturday) and six week rows, the shown day highlighted. It shows the date it
// is given; the calendar logic decides which. Cells share the widget's size; the text is in
// the widget's font, in FontColor, which follows the palette's window text until set.
class CalendarGrid : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int StartOfWeek READ startOfWeek WRITE setStartOfWeek NOTIFY startOfWeekChanged)
    Q_PROPERTY(QColor Color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QColor FontColor READ fontColor WRITE setFontColor NOTIFY fontColorChanged)

public:
    static constexpr int Columns = 7;
    static constexpr int Rows = 7;

    explicit CalendarGrid(QWidget *parent = nullptr);

    QDate shownDate() const { return m_shownDate; }
    // An invalid date is ignored.
    void setShownDate(QDate date);
    int startOfWeek() const { return m_startOfWeek; }
    // A day outside 0..6 is ignored.
    void setStartOfWeek(int day);
    // The full name of the weekday in the first column, in the language of the header row.
    QString firstDayName() const;
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    QColor fontColor() const;
    // Setting the colour already shown changes nothing, so the grid keeps following.
    void setFontColor(const QColor &color);

    // The day of the shown month in the cell at a point, or 0 outside the month's cells: the hit
    // test of a click, public as QAbstractItemView::indexAt is, so a caller can find a day's cell.
    int dayAt(QPoint position) const;
    // Row 0 holds the weekday names, rows 1 to 6 the weeks.
    QRect cellRect(int column, int row) const;
    // The day of the shown month in a week cell, or 0 for a cell outside the month.
    int dayInCell(int column, int row) const;
    // What a cell shows: a short weekday name, a day number, or nothing.
    QString cellText(int column, int row) const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void shownDateChanged(QDate date);
    void startOfWeekChanged(int day);
    void colorChanged(const QColor &color);
    void fontColorChanged(const QColor &color);
    // The user chose a day of the shown month, with a click on its cell or an arrow key (left
    // and right a day, up and down a week, within the month); the shown date stays as it is.
    void dayChosen(int day);

protected:
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int firstDayColumn() const;

    QDate m_shownDate;
    // Short weekday names, Sunday first, taken from the locale when the grid is made.
    QStringList m_weekdayNames;
    int m_startOfWeek = 0;
    QColor m_color = Qt::white;
    QColor m_fontColor;
};
