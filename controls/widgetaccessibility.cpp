#include "widgetaccessibility.h"

#include "calendargrid.h"
#include "calendargridaccessible.h"
#include "mhdice.h"
#include "mhgauge.h"
#include "paintedwidgetaccessible.h"
#include "progressgauge.h"
#include "spinbutton.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLocale>

namespace {

using Reading = PaintedWidgetAccessible::Reading;

Reading dieReading(MhDice *die)
{
    return {.name = [] { return QStringLiteral("Die"); },
        .valueText = [die] { return QString::number(die->value()); }};
}

Reading needleGaugeReading(MhGauge *gauge)
{
    // The number the gauge shows and the scale its needle stands on, which the number may
    // lie beyond.
    return {.name =
                [gauge] {
                    return gauge->caption().isEmpty() ? QStringLiteral("Gauge") : gauge->caption();
                },
        .valueText =
            [gauge] {
                return QStringLiteral("%1, scale %2 to %3")
                    .arg(gauge->value())
                    .arg(gauge->min())
                    .arg(gauge->max());
            }};
}

Reading progressGaugeReading(ProgressGauge *gauge)
{
    return {.name = [] { return QStringLiteral("Gauge"); },
        .valueText = [gauge] { return gauge->percentText(); }};
}

// The arrows are the spin button's own keys, so a disabled button ignores them as it does
// the keyboard.
void pressKey(QWidget *widget, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
}

Reading spinButtonReading(SpinButton *spin)
{
    return {.name = [] { return QStringLiteral("Spin button"); },
        .increase = [spin] { pressKey(spin, Qt::Key_Up); },
        .decrease = [spin] { pressKey(spin, Qt::Key_Down); },
        .increaseKey = [spin] { return spin->upShortcut(); },
        .decreaseKey = [spin] { return spin->downShortcut(); }};
}

AnnouncementHook &announcementHook()
{
    static AnnouncementHook hook;
    return hook;
}

void deliver(QAccessibleEvent *event)
{
    if (announcementHook())
        announcementHook()(event);
    QAccessible::updateAccessibility(event);
}

// The description a widget takes while it holds the focus after a command: the command's
// outcome. The widget's own description comes back when the focus leaves it.
class SpokenDescription : public QObject
{
public:
    static SpokenDescription *of(QWidget *widget)
    {
        SpokenDescription *spoken = find(widget);
        return spoken ? spoken : new SpokenDescription(widget);
    }

    // The widget shows a value of its own again: its own description reads.
    static void endFor(QWidget *widget)
    {
        SpokenDescription *spoken = find(widget);
        if (spoken && spoken->m_speaking) {
            spoken->m_speaking = false;
            widget->setAccessibleDescription(spoken->m_ownDescription);
        }
    }

    void say(const QString &text)
    {
        if (!m_speaking) {
            m_ownDescription = m_widget->accessibleDescription();
            m_speaking = true;
        }
        m_widget->setAccessibleDescription(text);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget && event->type() == QEvent::FocusOut && m_speaking) {
            m_speaking = false;
            m_widget->setAccessibleDescription(m_ownDescription);
        }
        return false;
    }

private:
    static SpokenDescription *find(QWidget *widget)
    {
        for (QObject *child : widget->children()) {
            if (auto *spoken = dynamic_cast<SpokenDescription *>(child))
                return spoken;
        }
        return nullptr;
    }

    explicit SpokenDescription(QWidget *widget)
        : QObject(widget)
        , m_widget(widget)
    {
        widget->installEventFilter(this);
    }

    QWidget *m_widget;
    QString m_ownDescription;
    bool m_speaking = false;
};

QAccessibleInterface *paintedWidgetInterface(const QString &className, QObject *object)
{
    // Reached only for a window that no subclass of QWidget answers for, such as a main
    // window made of a plain widget: a screen reader announces it as a window, by its title.
    if (className == QLatin1String("QWidget")) {
        auto *widget = static_cast<QWidget *>(object);
        return widget->isWindow() ? new QAccessibleWidget(widget, QAccessible::Window) : nullptr;
    }
    if (className == QLatin1String("MhDice")) {
        auto *die = static_cast<MhDice *>(object);
        return new PaintedWidgetAccessible(die, QAccessible::Graphic, dieReading(die));
    }
    if (className == QLatin1String("MhGauge")) {
        auto *gauge = static_cast<MhGauge *>(object);
        return new PaintedWidgetAccessible(
            gauge, QAccessible::ProgressBar, needleGaugeReading(gauge));
    }
    if (className == QLatin1String("ProgressGauge")) {
        auto *gauge = static_cast<ProgressGauge *>(object);
        return new PaintedWidgetAccessible(
            gauge, QAccessible::ProgressBar, progressGaugeReading(gauge));
    }
    if (className == QLatin1String("CalendarGrid"))
        return new CalendarGridAccessible(static_cast<CalendarGrid *>(object));
    if (className == QLatin1String("SpinButton")) {
        auto *spin = static_cast<SpinButton *>(object);
        return new PaintedWidgetAccessible(spin, QAccessible::SpinBox, spinButtonReading(spin));
    }
    return nullptr;
}

} // namespace

void initWidgetAccessibility()
{
    // Qt keeps a factory only once, however often it is installed.
    QAccessible::installFactory(paintedWidgetInterface);
}

void announceValueChange(QWidget *widget)
{
    SpokenDescription::endFor(widget);
    QAccessibleEvent descriptionChange(widget, QAccessible::DescriptionChanged);
    deliver(&descriptionChange);
}

void announceAtFocus(QWidget *window, const QString &text)
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus || focus->window() != window)
        focus = window;
    // The focused object's description carries the outcome, on every Qt: screen readers read a
    // changed description of the focus, and Qt 6.8's announcements do not reach older ones.
    // A list's focus is its current item.
    if (auto *view = qobject_cast<QAbstractItemView *>(focus);
        view && view->currentIndex().isValid()) {
        const QModelIndex current = view->currentIndex();
        view->model()->setData(current, text, Qt::AccessibleDescriptionRole);
        QAccessibleEvent descriptionChange(view, QAccessible::DescriptionChanged);
        descriptionChange.setChild(current.row());
        deliver(&descriptionChange);
        return;
    }
    // Qt tells readers of a changed description itself; the same text again is told here, so
    // that a second roll with the same outcome is heard too.
    const bool changes = focus->accessibleDescription() != text;
    SpokenDescription::of(focus)->say(text);
    QAccessibleEvent descriptionChange(focus, QAccessible::DescriptionChanged);
    if (changes && announcementHook())
        announcementHook()(&descriptionChange);
    else if (!changes)
        deliver(&descriptionChange);
}

void setAnnouncementHook(AnnouncementHook hook)
{
    announcementHook() = std::move(hook);
}
