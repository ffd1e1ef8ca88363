#pragma once

#include <QAccessibleWidget>
#include <QKeySequence>

#include <functional>

// What a screen reader learns of a painted widget. Its name is the accessible name, else the
// hint, else what the widget calls itself; its description is what it shows, in words. A
// widget with arrows offers them as the increase and decrease actions. Every answer is read
// from the widget at the moment it is asked.
//
// A widget that only shows a number offers no value interface: a screen reader would offer
// to increase and decrease the value of any widget that has one, and these widgets cannot be
// changed that way. The number and its scale are in the description instead.
class PaintedWidgetAccessible : public QAccessibleWidget
{
public:
    struct Reading
    {
        std::function<QString()> name {};
        // None for a widget that shows nothing but itself.
        std::function<QString()> valueText {};
        // None for a widget without arrows.
        std::function<void()> increase {};
        std::function<void()> decrease {};
        // The keys that do the same as the arrows, if any.
        std::function<QKeySequence()> increaseKey {};
        std::function<QKeySequence()> decreaseKey {};
    };

    PaintedWidgetAccessible(QWidget *widget, QAccessible::Role role, Reading reading);

    QString text(QAccessible::Text type) const override;

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

private:
    Reading m_reading;
};
