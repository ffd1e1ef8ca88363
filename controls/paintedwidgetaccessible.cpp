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

void *PaintedWidgetAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ValueInterface)
        return m_reading.value ? static_cast<QAccessibleValueInterface *>(this) : nullptr;
    return QAccessibleWidget::interface_cast(type);
}

QVariant PaintedWidgetAccessible::currentValue() const
{
    return m_reading.value ? QVariant(m_reading.value()) : QVariant();
}

void PaintedWidgetAccessible::setCurrentValue(const QVariant &) { }

QVariant PaintedWidgetAccessible::maximumValue() const
{
    return m_reading.maximum ? QVariant(m_reading.maximum()) : QVariant();
}

QVariant PaintedWidgetAccessible::minimumValue() const
{
    return m_reading.minimum ? QVariant(m_reading.minimum()) : QVariant();
}

QVariant PaintedWidgetAccessible::minimumStepSize() const
{
    return 1;
}

QStringList PaintedWidgetAccessible::actionNames() const
{
    QStringList names;
    if (m_reading.increase)
        names << increaseAction();
    if (m_reading.decrease)
        names << decreaseAction();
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
