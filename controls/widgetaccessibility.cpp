#include "widgetaccessibility.h"

#include "calendargrid.h"
#include "mhdice.h"
#include "mhgauge.h"
#include "paintedwidgetaccessible.h"
#include "progressgauge.h"
#include "spinbutton.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLocale>

namespace {

using Reading = PaintedWidgetAccessible::Reading;

Reading dieReading(MhDice *die)
{
    return {.name = [] { return QStringLiteral("Die"); },
        .valueText = [die] { return QString::number(die->value()); },
        .value = [die] { return die->value(); },
        .minimum = [] { return 1; },
        .maximum = [] { return 6; }};
}

Reading needleGaugeReading(MhGauge *gauge)
{
    return {.name =
                [gauge] {
                    return gauge->caption().isEmpty() ? QStringLiteral("Gauge") : gauge->caption();
                },
        .valueText = [gauge] { return QString::number(gauge->value()); },
        .value = [gauge] { return gauge->value(); },
        .minimum = [gauge] { return gauge->min(); },
        .maximum = [gauge] { return gauge->max(); }};
}

Reading progressGaugeReading(ProgressGauge *gauge)
{
    return {.name = [] { return QStringLiteral("Gauge"); },
        .valueText = [gauge] { return gauge->percentText(); },
        .value = [gauge] { return gauge->progress(); },
        .minimum = [] { return 0; },
        .maximum = [] { return 100; }};
}

Reading calendarReading(CalendarGrid *grid)
{
    return {.name = [] { return QStringLiteral("Calendar"); },
        .valueText
        = [grid] { return grid->locale().toString(grid->shownDate(), QLocale::LongFormat); }};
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
        .decrease = [spin] { pressKey(spin, Qt::Key_Down); }};
}

AnnouncementHook &announcementHook()
{
    static AnnouncementHook hook;
    return hook;
}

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
    if (className == QLatin1String("CalendarGrid")) {
        auto *grid = static_cast<CalendarGrid *>(object);
        // A grid of days that the arrow keys move through.
        return new PaintedWidgetAccessible(grid, QAccessible::Table, calendarReading(grid));
    }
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

void announceValueChange(QWidget *widget, const QVariant &value)
{
    QAccessibleValueChangeEvent valueChange(widget, value);
    QAccessibleEvent descriptionChange(widget, QAccessible::DescriptionChanged);
    for (QAccessibleEvent *event :
        {static_cast<QAccessibleEvent *>(&valueChange), &descriptionChange}) {
        if (announcementHook())
            announcementHook()(event);
        QAccessible::updateAccessibility(event);
    }
}

void setAnnouncementHook(AnnouncementHook hook)
{
    announcementHook() = std::move(hook);
}
