/*
 * Paints one month as a grid: row 0 names the weekdays, the later rows hold the days, and the
 * first column is the StartOfWeek weekday. Painting and hit testing both place cells through
 * cellRect and dayInCell, so what is drawn and what is clicked agree. Clicks and arrow keys never
 * change the shown date themselves; they emit dayChosen with the day, and the owner applies it.
 */
#include "calendargrid.h"

#include "propertyupdate.h"
#include "widgetaccessibility.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace {

// Sunday is 0 here, as StartOfWeek counts; QDate and QLocale count Monday 1 to Sunday 7.
int sundayBasedDay(int qtDay)
{
    // Qt's Sunday 7 becomes 0, and Monday 1 to Saturday 6 stay as they are; qtDay turns them back.
    return qtDay % 7;
}

int qtDay(int sundayBased)
{
    return sundayBased == 0 ? 7 : sundayBased;
}

QColor gridLineColor(const QColor &background)
{
    // The lines are darker than a light background and lighter than a dark one, so they show on
    // either.
    return background.lightness() > 96 ? background.darker(135) : background.lighter(170);
}

} // namespace

CalendarGrid::CalendarGrid(QWidget *parent)
    : QWidget(parent)
    , m_shownDate(QDate::currentDate())
{
    const QLocale locale;
    // The names are read once from the default locale and stored by Sunday-based weekday, so
    // cellText can rotate them by m_startOfWeek.
    for (int day = 0; day < 7; ++day)
        m_weekdayNames.append(locale.dayName(qtDay(day), QLocale::ShortFormat));
}

void CalendarGrid::setShownDate(QDate date)
{
    if (!date.isValid())
        return;
    if (updateProperty(this, m_shownDate, date, &CalendarGrid::shownDateChanged))
        announceValueChange(this);
}

void CalendarGrid::setStartOfWeek(int day)
{
    if (day < 0 || day > 6)
        return;
    updateProperty(this, m_startOfWeek, day, &CalendarGrid::startOfWeekChanged);
}

QString CalendarGrid::firstDayName() const
{
    return QLocale().dayName(qtDay(m_startOfWeek), QLocale::LongFormat);
}

void CalendarGrid::setColor(const QColor &color)
{
    updateProperty(this, m_color, color, &CalendarGrid::colorChanged);
}

QColor CalendarGrid::fontColor() const
{
    return m_fontColor.isValid() ? m_fontColor : palette().color(QPalette::WindowText);
}

void CalendarGrid::setFontColor(const QColor &color)
{
    // The new colour is compared with the resolved colour. Setting the palette's own colour while
    // none is set therefore changes nothing, and the grid keeps following the palette.
    if (!color.isValid() || color == fontColor())
        return;
    m_fontColor = color;
    update();
    Q_EMIT fontColorChanged(m_fontColor);
}

QSize CalendarGrid::sizeHint() const
{
    return QSize(249, 161);
}

QRect CalendarGrid::cellRect(int column, int row) const
{
    // Integer scaling makes each cell's right edge the next cell's left edge, so the cells cover
    // the widget with no gap or overlap, their sizes differing by at most a pixel.
    const int left = width() * column / Columns;
    const int top = height() * row / Rows;
    const int right = width() * (column + 1) / Columns;
    const int bottom = height() * (row + 1) / Rows;
    return QRect(left, top, right - left, bottom - top);
}

int CalendarGrid::firstDayColumn() const
{
    const int firstWeekday
        = sundayBasedDay(QDate(m_shownDate.year(), m_shownDate.month(), 1).dayOfWeek());
    // For a month that starts on a Wednesday (3), with Monday (1) as the first column, day 1 sits
    // in column (3 - 1 + 7) % 7 = 2.
    return (firstWeekday - m_startOfWeek + 7) % 7;
}

int CalendarGrid::dayInCell(int column, int row) const
{
    if (row < 1 || row >= Rows || column < 0 || column >= Columns)
        return 0;
    // In row 1 this is column - firstDayColumn() + 1. With day 1 in column 2, column 0 gives -1,
    // an empty cell.
    const int day = (row - 1) * Columns + column - firstDayColumn() + 1;
    return day >= 1 && day <= m_shownDate.daysInMonth() ? day : 0;
}

QString CalendarGrid::cellText(int column, int row) const
{
    if (column < 0 || column >= Columns || row < 0 || row >= Rows)
        return {};
    if (row == 0)
        return m_weekdayNames.at((m_startOfWeek + column) % 7);
    const int day = dayInCell(column, row);
    return day == 0 ? QString() : QString::number(day);
}

int CalendarGrid::dayAt(QPoint position) const
{
    if (!rect().contains(position))
        return 0;
    int column = 0;
    // Walks the same edges cellRect draws, so a click lands in the cell it appears in.
    while (column < Columns - 1 && position.x() >= cellRect(column + 1, 0).left())
        ++column;
    int row = 0;
    while (row < Rows - 1 && position.y() >= cellRect(0, row + 1).top())
        ++row;
    return dayInCell(column, row);
}

void CalendarGrid::changeEvent(QEvent *event)
{
    // With no font colour of its own, the grid follows the palette, so a palette change changes
    // fontColor() and is announced.
    if (event->type() == QEvent::PaletteChange && !m_fontColor.isValid()) {
        update();
        Q_EMIT fontColorChanged(fontColor());
    }
    QWidget::changeEvent(event);
}

void CalendarGrid::mousePressEvent(QMouseEvent *event)
{
    const int day = event->button() == Qt::LeftButton ? dayAt(event->position().toPoint()) : 0;
    if (day == 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    Q_EMIT dayChosen(day);
}

void CalendarGrid::keyPressEvent(QKeyEvent *event)
{
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        step = -1;
        break;
    case Qt::Key_Right:
        step = 1;
        break;
    case Qt::Key_Up:
        step = -Columns;
        break;
    case Qt::Key_Down:
        step = Columns;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // Up and Down move by one row. A target outside the shown month is dropped rather than moving
    // to another month: day 1 with Left gives 0, and nothing is emitted.
    const int day = m_shownDate.day() + step;
    if (day >= 1 && day <= m_shownDate.daysInMonth())
        Q_EMIT dayChosen(day);
}

void CalendarGrid::paintEvent(QPaintEvent *)
{
    if (width() <= 0 || height() <= 0)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), m_color);

    painter.setPen(fontColor());
    for (int column = 0; column < Columns; ++column) {
        painter.drawText(cellRect(column, 0), Qt::AlignCenter, cellText(column, 0));
    }

    for (int row = 1; row < Rows; ++row) {
        for (int column = 0; column < Columns; ++column) {
            const int day = dayInCell(column, row);
            if (day == 0)
                continue;
            const QRect cell = cellRect(column, row);
            const bool shown = day == m_shownDate.day();
            if (shown)
                painter.fillRect(cell, palette().brush(QPalette::Highlight));
            painter.setPen(shown ? palette().color(QPalette::HighlightedText) : fontColor());
            painter.drawText(cell, Qt::AlignCenter, QString::number(day));
        }
    }

    // The grid lines come after the cell fills, so the shown day's highlight does not cover them.
    painter.setPen(gridLineColor(m_color));
    for (int column = 1; column < Columns; ++column) {
        const int x = cellRect(column, 0).left();
        painter.drawLine(x, 0, x, height());
    }
    for (int row = 1; row < Rows; ++row) {
        const int y = cellRect(0, row).top();
        painter.drawLine(0, y, width(), y);
    }

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}
