#pragma once

#include <QKeySequence>
#include <QTimer>
#include <QWidget>

class QShortcut;

// Two arrow buttons stacked in one control: the upper half clicks up, the lower half down.
// A half held down with the mouse repeats its click, first after InitialRepeatDelay and then
// every RepeatInterval, while the pointer stays on it; releasing on it clicks once more, as
// any button does. The repeat ends as soon as the button is no longer held, also when the
// release went to a modal window, and when the control loses the focus, its window stops being
// the active one, or it is hidden. With the focus, the Up and Down keys click the halves; keys
// of the window's own can be given to click them from anywhere in the window, and screen readers
// learn them as the halves' keys.
class SpinButton : public QWidget
{
    Q_OBJECT

public:
    static constexpr int InitialRepeatDelay = 400;
    static constexpr int RepeatInterval = 100;

    explicit SpinButton(QWidget *parent = nullptr);

    QSize sizeHint() const override;

    // Window-wide keys for the halves; an empty sequence gives the half none.
    void setShortcuts(const QKeySequence &up, const QKeySequence &down);
    // Keys the window gives other controls for the halves' commands. They are the halves' keys
    // too, but no shortcuts of theirs: two shortcuts of one key would take it from both.
    void setKeysOfTheSameCommands(const QKeySequence &up, const QKeySequence &down);
    // The key that runs a half's command: its shortcut, else the key of the same command.
    QKeySequence upKey() const;
    QKeySequence downKey() const;

Q_SIGNALS:
    void upClicked();
    void downClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    enum class Half { None, Up, Down };

    Half halfAt(const QPoint &position) const;
    QRect halfRect(Half half) const;
    void click(Half half);
    bool isHeld() const;
    void repeatClick();
    void release();

    QShortcut *m_upShortcut = nullptr;
    QShortcut *m_downShortcut = nullptr;
    QKeySequence m_upCommandKey;
    QKeySequence m_downCommandKey;
    QTimer m_repeatTimer;
    Half m_pressedHalf = Half::None;
    bool m_pointerOnPressedHalf = false;
};
