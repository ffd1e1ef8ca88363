/*
 * Asks the system time service over the given bus to set the clock to an absolute moment, in
 * microseconds since the epoch, and lets polkit prompt for a password. setClock sends SetTime
 * asynchronously and runs a ClockWait until the reply arrives or the user stops waiting. It then
 * maps the reply to a ClockWriteOutcome. outcomeOf turns each error name into one outcome, checked
 * in order; an unknown error keeps the service's message as text.
 */
#include "timedateservice.h"

#include "platform/clockwait.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <utility>

namespace {

constexpr auto ServiceName = "org.freedesktop.timedate1";
constexpr auto ObjectPath = "/org/freedesktop/timedate1";
constexpr auto Interface = "org.freedesktop.timedate1";

// Exact comparison of the error name with each Latin-1 candidate.
bool isOneOf(const QString &name, std::initializer_list<std::string_view> names)
{
    return std::any_of(names.begin(), names.end(), [&name](std::string_view candidate) {
        return name == QLatin1String(candidate.data(), static_cast<qsizetype>(candidate.size()));
    });
}

} // namespace

TimeDateService::TimeDateService(QDBusConnection bus, std::chrono::milliseconds replyTimeout)
    : m_bus(std::move(bus))
    , m_replyTimeout(replyTimeout)
{
}

ClockWriteOutcome TimeDateService::setClock(
    std::chrono::sys_time<std::chrono::microseconds> moment) const
{
    // Without a connected bus nothing is sent, and the service counts as absent.
    if (!m_bus.isConnected())
        return {ClockWriteOutcome::NoTimeService, {}};
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(ServiceName),
        QLatin1String(ObjectPath), QLatin1String(Interface), QStringLiteral("SetTime"));
    // relative false makes the first argument an absolute time. interactive true is the service's
    // own flag that the caller accepts a prompt.
    const bool relative = false;
    const bool interactive = true;
    call << static_cast<qint64>(moment.time_since_epoch().count()) << relative << interactive;
    // Polkit asks for a password only for a caller that says it may wait for one.
    call.setInteractiveAuthorizationAllowed(true);
    // The timeout is passed to the bus in milliseconds. The default of 120000 fits an int.
    const QDBusPendingCall pending
        = m_bus.asyncCall(call, static_cast<int>(m_replyTimeout.count()));
    QDBusPendingCallWatcher watcher(pending);
    ClockWait wait;
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, [&wait] { wait.finish(); });
    // This covers a reply that has already arrived by the time the watcher is connected.
    if (pending.isFinished())
        wait.finish();
    // The user stopped waiting: the request was sent and may still be carried out.
    if (!wait.exec())
        return {ClockWriteOutcome::NoReply, {}};
    const QDBusMessage reply = pending.reply();
    // Any other message type is an error reply, read as a QDBusError.
    if (reply.type() == QDBusMessage::ReplyMessage)
        return {ClockWriteOutcome::Set, {}};
    return outcomeOf(QDBusError(reply));
}

ClockWriteOutcome TimeDateService::outcomeOf(const QDBusError &error)
{
    const QString name = error.name();
    // The first matching test wins. The service refuses while automatic time sync is on, which
    // gets its own outcome.
    if (name == QLatin1String("org.freedesktop.timedate1.AutomaticTimeSyncEnabled"))
        return {ClockWriteOutcome::AutomaticTimeSync, {}};
    if (isOneOf(name,
            {"org.freedesktop.DBus.Error.AccessDenied", "org.freedesktop.DBus.Error.AuthFailed",
                "org.freedesktop.PolicyKit1.Error.NotAuthorized",
                "org.freedesktop.PolicyKit1.Error.Cancelled"}))
        return {ClockWriteOutcome::NotAuthorized, {}};
    if (name == QLatin1String("org.freedesktop.DBus.Error.InteractiveAuthorizationRequired"))
        return {ClockWriteOutcome::NoPasswordPrompt, {}};
    // A service that is missing, cannot be started, is masked or lacks the method all count as no
    // time service, as does any Spawn.* error.
    if (isOneOf(name,
            {"org.freedesktop.DBus.Error.ServiceUnknown",
                "org.freedesktop.DBus.Error.NameHasNoOwner",
                "org.freedesktop.DBus.Error.Disconnected",
                "org.freedesktop.DBus.Error.UnknownObject",
                "org.freedesktop.DBus.Error.UnknownInterface",
                "org.freedesktop.DBus.Error.UnknownMethod", "org.freedesktop.systemd1.NoSuchUnit",
                "org.freedesktop.systemd1.UnitMasked"})
        || name.startsWith(QLatin1String("org.freedesktop.DBus.Error.Spawn.")))
        return {ClockWriteOutcome::NoTimeService, {}};
    if (isOneOf(name,
            {"org.freedesktop.DBus.Error.NoReply", "org.freedesktop.DBus.Error.Timeout",
                "org.freedesktop.DBus.Error.TimedOut"}))
        return {ClockWriteOutcome::NoReply, {}};
    // An unknown error reports the service's message, or its name when the message is empty.
    const QString words = error.message().isEmpty() ? name : error.message();
    return {ClockWriteOutcome::Failed, words.toStdString()};
}
