/*
 * Answers screen-reader queries for a painted widget by calling the Reading callbacks at the
 * moment each query arrives. Anything they do not cover falls back to QAccessibleWidget. Increase
 * and decrease are offered as actions only when their callbacks are set, and their key bindings
 * come from the key callbacks.
 */
#include "paintedwidgetaccessible.h"

#include <QWidget>

#include <utility>

PaintedWidgetAccessible::PaintedWidgetAccessible(
    QWidget *widget, QAccessible::Role role, Reading reading)
    : QAccessibleWidget(widget, role)
    , m_reading(std::move(reading))
{
}

QString PaintedWidgetAccessible::text(QAccessible::Text type) const
{
    switch (type) {
    case QAccessible::Name:
        // The accessible name takes precedence over the tooltip, which takes precedence over the
        // callback; with none of them set, the name is empty.
        if (!widget()->accessibleName().isEmpty())
            return widget()->accessibleName();
        if (!widget()->toolTip().isEmpty())
            return widget()->toolTip();
        return m_reading.name ? m_reading.name() : QString();
    case QAccessible::Value:
        return m_reading.valueText ? m_reading.valueText() : QString();
    case QAccessible::Description:
        // Not every role makes a screen reader speak the value; the description it does speak.
        if (widget()->accessibleDescription().isEmpty() && m_reading.valueText)
            return m_reading.valueText();
        return QAccessibleWidget::text(type);
    default:
        return QAccessibleWidget::text(type);
    }
}

QStringList PaintedWidgetAccessible::actionNames() const
{
    QStringList names;
    if (m_reading.increase)
        names << increaseAction();
    if (m_reading.decrease)
        names << decreaseAction();
    // The widget's own actions are listed before the base class's actions.
    return names + QAccessibleWidget::actionNames();
}

void PaintedWidgetAccessible::doAction(const QString &actionName)
{
    if (actionName == increaseAction() && m_reading.increase)
        m_reading.increase();
    else if (actionName == decreaseAction() && m_reading.decrease)
        m_reading.decrease();
    else
        QAccessibleWidget::doAction(actionName);
}

QStringList PaintedWidgetAccessible::keyBindingsForAction(const QString &actionName) const
{
    QKeySequence key;
    if (actionName == increaseAction() && m_reading.increaseKey)
        key = m_reading.increaseKey();
    else if (actionName == decreaseAction() && m_reading.decreaseKey)
        key = m_reading.decreaseKey();
    // A missing or empty key falls back to the base class's bindings for that action.
    if (key.isEmpty())
        return QAccessibleWidget::keyBindingsForAction(actionName);
    return {key.toString()};
}
