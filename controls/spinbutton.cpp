/*
 * Implements the two-half spin control. A press picks a half by the vertical midpoint, one timer
 * drives the repeated clicks, and release() is the single place that ends a press and clears its
 * state. The timer first fires after the initial delay. repeatClick then re-arms it with the
 * shorter interval only after each click returns, and reads the real mouse state so that a release
 * taken by another window still ends the repeat. Shortcuts are QShortcut children rebuilt on each
 * setShortcuts call, and upKey and downKey fall back to the command keys when a half has none.
 */
#include "spinbutton.h"

#include "glyphicons.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QStyleOption>
#include <qdrawutil.h>

namespace {

constexpr int ArrowSize = 8;

} // namespace

SpinButton::SpinButton(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    connect(&m_repeatTimer, &QTimer::timeout, this, &SpinButton::repeatClick);
}

QSize SpinButton::sizeHint() const
{
    return QSize(25, 25);
}

SpinButton::Half SpinButton::halfAt(const QPoint &position) const
{
    if (!rect().contains(position))
        return Half::None;
    return position.y() < height() / 2 ? Half::Up : Half::Down;
}

QRect SpinButton::halfRect(Half half) const
{
    // With an odd height the lower half gets the extra pixel: height 25 gives the upper half rows
    // 0 to 11 and the lower half rows 12 to 24, which agrees with halfAt.
    const int upHeight = height() / 2;
    if (half == Half::Up)
        return QRect(0, 0, width(), upHeight);
    return QRect(0, upHeight, width(), height() - upHeight);
}

void SpinButton::setShortcuts(const QKeySequence &up, const QKeySequence &down)
{
    const auto makeShortcut = [this](QShortcut *&shortcut, const QKeySequence &key, Half half) {
        // Deleting the old shortcut also drops its connection, so a second call replaces the keys
        // instead of adding to them.
        delete shortcut;
        shortcut = nullptr;
        if (key.isEmpty())
            return;
        shortcut = new QShortcut(key, this);
        // A disabled control takes no keys, its own or the window's.
        connect(shortcut, &QShortcut::activated, this, [this, half] {
            if (isEnabled())
                click(half);
        });
    };
    makeShortcut(m_upShortcut, up, Half::Up);
    makeShortcut(m_downShortcut, down, Half::Down);
}

void SpinButton::setKeysOfTheSameCommands(const QKeySequence &up, const QKeySequence &down)
{
    m_upCommandKey = up;
    m_downCommandKey = down;
}

QKeySequence SpinButton::upKey() const
{
    return m_upShortcut ? m_upShortcut->key() : m_upCommandKey;
}

QKeySequence SpinButton::downKey() const
{
    return m_downShortcut ? m_downShortcut->key() : m_downCommandKey;
}

void SpinButton::click(Half half)
{
    if (half == Half::Up)
        Q_EMIT upClicked();
    else if (half == Half::Down)
        Q_EMIT downClicked();
}

bool SpinButton::isHeld() const
{
    // A modal window that opened meanwhile may have taken the release: only the mouse itself
    // tells whether the button is still down.
    return m_pressedHalf != Half::None && (QGuiApplication::mouseButtons() & Qt::LeftButton);
}

void SpinButton::repeatClick()
{
    if (!isHeld()) {
        release();
        return;
    }
    // When the pointer has been dragged off the pressed half there is no click, but the timer
    // keeps running at the repeat interval so repeating resumes once the pointer returns.
    if (!m_pointerOnPressedHalf) {
        m_repeatTimer.setInterval(RepeatInterval);
        return;
    }
    // The click may open a modal window; its event loop must not go on repeating it.
    m_repeatTimer.stop();
    click(m_pressedHalf);
    // The button may have been released during the click, for instance in a modal window's loop,
    // so it is checked again before the timer is re-armed.
    if (isHeld())
        m_repeatTimer.start(RepeatInterval);
    else
        release();
}

void SpinButton::release()
{
    m_repeatTimer.stop();
    m_pressedHalf = Half::None;
    m_pointerOnPressedHalf = false;
    update();
}

void SpinButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || halfAt(event->position().toPoint()) == Half::None) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressedHalf = halfAt(event->position().toPoint());
    m_pointerOnPressedHalf = true;
    // The first repeat waits 400 ms; repeatClick then uses 100 ms between clicks.
    m_repeatTimer.start(InitialRepeatDelay);
    update();
}

void SpinButton::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressedHalf == Half::None)
        return;
    const bool onPressedHalf = halfAt(event->position().toPoint()) == m_pressedHalf;
    // Repaints only when the pointer crosses the pressed half's edge, because that toggles the
    // sunken look.
    if (onPressedHalf != m_pointerOnPressedHalf) {
        m_pointerOnPressedHalf = onPressedHalf;
        update();
    }
}

void SpinButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_pressedHalf == Half::None) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const Half pressed = m_pressedHalf;
    // The release position decides the last click: pressing Up, dragging to Down and releasing
    // there clicks nothing.
    const bool clicked = halfAt(event->position().toPoint()) == pressed;
    // The state is cleared before the signal is emitted, so a handler that hides this control or
    // opens a window finds no press in progress.
    release();
    if (clicked)
        click(pressed);
}

void SpinButton::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Up)
        click(Half::Up);
    else if (event->key() == Qt::Key_Down)
        click(Half::Down);
    else
        QWidget::keyPressEvent(event);
}

void SpinButton::changeEvent(QEvent *event)
{
    // A disabled control, or one whose window another took the place of, stops repeating.
    if ((event->type() == QEvent::EnabledChange && !isEnabled())
        || (event->type() == QEvent::ActivationChange && !isActiveWindow()))
        release();
    QWidget::changeEvent(event);
}

void SpinButton::focusOutEvent(QFocusEvent *event)
{
    release();
    QWidget::focusOutEvent(event);
}

void SpinButton::hideEvent(QHideEvent *event)
{
    release();
    QWidget::hideEvent(event);
}

void SpinButton::paintEvent(QPaintEvent *)
{
    // Too small for two halves: a height of 1 would leave the upper half empty.
    if (height() < 2 || width() < 1)
        return;
    QPainter painter(this);
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    for (const Half half : {Half::Up, Half::Down}) {
        const QRect area = halfRect(half);
        const bool sunken = half == m_pressedHalf && m_pointerOnPressedHalf;
        const QBrush face = palette().brush(QPalette::Button);
        qDrawWinButton(&painter, area, palette(), sunken, &face);
        // Keeps a margin of at least 2 pixels at the sides and 1 above and below. A 25×25 control
        // has an upper half of 25×12, giving min(8, 21, 10) = 8; a half 6 pixels wide gets 2.
        const int arrowSize = std::min({ArrowSize, area.width() - 4, area.height() - 2});
        if (arrowSize <= 0)
            continue;
        QRect arrow(0, 0, arrowSize, arrowSize);
        // A sunken half moves its arrow one pixel right and down, as a pressed button moves its
        // content.
        arrow.moveCenter(area.center() + (sunken ? QPoint(1, 1) : QPoint(0, 0)));
        glyphIcon(half == Half::Up ? QStringLiteral("spinup") : QStringLiteral("spindown"))
            .paint(&painter, arrow, Qt::AlignCenter, mode);
    }
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(3, 3, -3, -3);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}
