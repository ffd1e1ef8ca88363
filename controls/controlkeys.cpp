#include "controlkeys.h"

#include "calendargrid.h"
#include "spinbutton.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QRadioButton>

namespace {

bool isArrow(int key)
{
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right;
}

bool isPage(int key)
{
    return key == Qt::Key_PageUp || key == Qt::Key_PageDown;
}

// Asked before a key reaches the window's shortcuts: the focused control takes the keys it uses.
class ControlKeys : public QObject
{
public:
    explicit ControlKeys(QWidget &window)
        : QObject(&window)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The question goes to the focused control first and comes up to the window when the
        // control does not answer it itself.
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        const QWidget *focus = QApplication::focusWidget();
        if (!focus || !isControlKey(focus, *static_cast<QKeyEvent *>(event)))
            return false;
        event->accept();
        return true;
    }
};

} // namespace

bool isControlKey(const QWidget *control, const QKeyEvent &key)
{
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    const bool plain = modifiers == Qt::NoModifier;
    const int code = key.key();
    // A spin box's own editor holds the focus inside it.
    for (const QWidget *widget = control; widget; widget = widget->parentWidget()) {
        if (qobject_cast<const QAbstractSpinBox *>(widget))
            return plain && (code == Qt::Key_Up || code == Qt::Key_Down || isPage(code));
        if (widget->isWindow())
            break;
    }
    if (qobject_cast<const QAbstractItemView *>(control)) {
        return (plain || modifiers == Qt::ShiftModifier)
            && (isArrow(code) || isPage(code) || code == Qt::Key_Home || code == Qt::Key_End);
    }
    if (qobject_cast<const SpinButton *>(control))
        return plain && (code == Qt::Key_Up || code == Qt::Key_Down);
    if (qobject_cast<const CalendarGrid *>(control) || qobject_cast<const QRadioButton *>(control))
        return plain && isArrow(code);
    return false;
}

void keepControlKeys(QWidget &window)
{
    new ControlKeys(window);
}
