#include "widgetaccessibility.h"

#include "calendargrid.h"
#include "calendargridaccessible.h"
#include "mhdice.h"
#include "mhgauge.h"
#include "paintedwidgetaccessible.h"
#include "progressgauge.h"
#include "spinbutton.h"

#include <QAccessible>
#include <QAccessibleObject>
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
        .increaseKey = [spin] { return spin->upKey(); },
        .decreaseKey = [spin] { return spin->downKey(); }};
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

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Where the toolkit has no announcement: the window's notification, which readers speak as it
// appears (Orca 43 speaks neither a changed name nor a changed description that Qt 6.4 sends,
// but a notification that shows). Only its accessible interface exists; nothing is drawn.
class OutcomeNotice : public QObject
{
public:
    static OutcomeNotice *of(QWidget *window)
    {
        for (QObject *child : window->children()) {
            if (auto *notice = dynamic_cast<OutcomeNotice *>(child))
                return notice;
        }
        return new OutcomeNotice(window);
    }

    QString text;

private:
    explicit OutcomeNotice(QWidget *window);
};

class OutcomeNoticeAccessible : public QAccessibleObject
{
public:
    explicit OutcomeNoticeAccessible(OutcomeNotice *notice)
        : QAccessibleObject(notice)
        , m_notice(notice)
    {
    }

    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_notice->parent());
    }
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text type) const override
    {
        return type == QAccessible::Name ? m_notice->text : QString();
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }

private:
    OutcomeNotice *m_notice;
};

OutcomeNotice::OutcomeNotice(QWidget *window)
    : QObject(window)
{
    // Qt keeps the interface until the notice goes.
    QAccessible::registerAccessibleInterface(new OutcomeNoticeAccessible(this));
}
#endif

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
    QAccessibleEvent descriptionChange(widget, QAccessible::DescriptionChanged);
    deliver(&descriptionChange);
}

void announceOutcome(QWidget *window, const QString &text)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QWidget *focus = QApplication::focusWidget();
    QAccessibleAnnouncementEvent announcement(
        focus && focus->window() == window ? focus : window, text);
    deliver(&announcement);
#else
    OutcomeNotice *notice = OutcomeNotice::of(window);
    notice->text = text;
    // The new name first, so that a reader that keeps names asks again, then the showing.
    QAccessibleEvent nameChange(notice, QAccessible::NameChanged);
    deliver(&nameChange);
    QAccessibleEvent shown(notice, QAccessible::ObjectShow);
    deliver(&shown);
#endif
}

QString announcedText(QAccessibleEvent *event)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (event->type() == QAccessible::Announcement)
        return static_cast<QAccessibleAnnouncementEvent *>(event)->message();
#else
    QAccessibleInterface *accessible = event->accessibleInterface();
    if (event->type() == QAccessible::ObjectShow && accessible
        && accessible->role() == QAccessible::Notification)
        return accessible->text(QAccessible::Name);
#endif
    return {};
}

void setAnnouncementHook(AnnouncementHook hook)
{
    announcementHook() = std::move(hook);
}
