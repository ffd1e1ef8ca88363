#pragma once

#include <QAccessibleWidget>

#include <functional>

// What a screen reader learns of a painted widget. Its name is the accessible name, else the
// hint, else what the widget calls itself; its description is what it shows, in words. A
// widget that shows a number on a scale also answers through the value interface, and one
// with arrows offers them as the increase and decrease actions. Every answer is read from the
// widget at the moment it is asked.
class PaintedWidgetAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    struct Reading
    {
        std::function<QString()> name {};
        // None for a widget that shows nothing but itself.
        std::function<QString()> valueText {};
        // None for a widget that shows no number.
        std::function<int()> value {};
        std::function<int()> minimum {};
        std::function<int()> maximum {};
        // None for a widget without arrows.
        std::function<void()> increase {};
        std::function<void()> decrease {};
    };

    PaintedWidgetAccessible(QWidget *widget, QAccessible::Role role, Reading reading);

    QString text(QAccessible::Text type) const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    // The widgets only show their value; a screen reader cannot set it.
    QVariant currentValue() const override;
    void setCurrentValue(const QVariant &value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

private:
    Reading m_reading;
};
