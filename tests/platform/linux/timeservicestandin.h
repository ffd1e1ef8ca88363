#pragma once

#include "requiredtools.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStringList>
#include <QThread>

// A stand-in for the system's time service: python3-dbusmock's timedated template, on a private
// bus of its own, whose SetTime answers as the test says and records its calls. The machine's
// clock is never touched.
class TimeServiceStandIn
{
public:
    static constexpr auto ServiceName = "org.freedesktop.timedate1";
    static constexpr auto ObjectPath = "/org/freedesktop/timedate1";

    // Skips the test where the stand-in cannot run.
    static void requireTools()
    {
        requireProgram("dbus-daemon", "dbus-daemon");
        requirePythonModule("dbusmock", "python3-dbusmock");
    }

    TimeServiceStandIn()
    {
        m_bus.start(QStringLiteral("dbus-daemon"),
            {QStringLiteral("--session"), QStringLiteral("--nofork"),
                QStringLiteral("--print-address=1")});
        if (m_bus.waitForStarted() && m_bus.waitForReadyRead(10'000))
            m_address = QString::fromUtf8(m_bus.readLine()).trimmed();
    }
    ~TimeServiceStandIn()
    {
        stopService();
        QDBusConnection::disconnectFromBus(ConnectionName);
        m_bus.kill();
        m_bus.waitForFinished();
    }
    TimeServiceStandIn(const TimeServiceStandIn &) = delete;
    TimeServiceStandIn &operator=(const TimeServiceStandIn &) = delete;

    QString busAddress() const { return m_address; }
    QDBusConnection connection() const
    {
        return QDBusConnection::connectToBus(m_address, ConnectionName);
    }

    // Starts the service with automatic time synchronisation on or off; SetTime accepts then,
    // as the real service does, unless synchronisation is on.
    bool startService(bool automaticSync)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_address);
        m_service.setProcessEnvironment(environment);
        m_service.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Debian's own Python, where python3-dbusmock is installed.
        m_service.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"),
                QStringLiteral("timedated"), QStringLiteral("--parameters"),
                QStringLiteral("{\"NTP\": %1}").arg(automaticSync ? "true" : "false")});
        if (!m_service.waitForStarted())
            return false;
        const QDeadlineTimer deadline(10'000);
        while (!connection().interface()->isServiceRegistered(QLatin1String(ServiceName))) {
            if (deadline.hasExpired() || m_service.state() != QProcess::Running)
                return false;
            QThread::msleep(20);
        }
        return answerSetTime(QStringLiteral(
            "if self.Get('org.freedesktop.timedate1', 'NTP'):\n"
            "    raise dbus.exceptions.DBusException('Automatic time synchronization is "
            "enabled', name='org.freedesktop.timedate1.AutomaticTimeSyncEnabled')\n"));
    }

    void stopService()
    {
        if (m_service.state() == QProcess::NotRunning)
            return;
        m_service.terminate();
        if (!m_service.waitForFinished(5'000)) {
            m_service.kill();
            m_service.waitForFinished();
        }
    }

    // SetTime answers with the error, or waits the given seconds before it accepts.
    bool refuseSetTime(const QString &errorName, const QString &message)
    {
        const QString raise
            = QStringLiteral("raise dbus.exceptions.DBusException('%1', name='%2')");
        return answerSetTime(raise.arg(message, errorName));
    }
    bool delaySetTime(int seconds)
    {
        return answerSetTime(QStringLiteral("time.sleep(%1)").arg(seconds));
    }

    // The arguments of each SetTime call: offset or moment in microseconds, relative,
    // interactive.
    QList<QVariantList> setTimeCalls() const
    {
        QDBusMessage call = mockCall(QStringLiteral("GetMethodCalls"));
        call << QStringLiteral("SetTime");
        const QDBusMessage reply = connection().call(call);
        QList<QVariantList> calls;
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return calls;
        // a(tav): each call's time stamp and arguments.
        const QDBusArgument records = reply.arguments().constFirst().value<QDBusArgument>();
        records.beginArray();
        while (!records.atEnd()) {
            quint64 stamp = 0;
            QVariantList arguments;
            records.beginStructure();
            records >> stamp >> arguments;
            records.endStructure();
            for (QVariant &argument : arguments) {
                if (argument.metaType() == QMetaType::fromType<QDBusVariant>())
                    argument = argument.value<QDBusVariant>().variant();
            }
            calls << arguments;
        }
        records.endArray();
        return calls;
    }

private:
    static constexpr auto ConnectionName = "kestra-time-service-stand-in";

    QDBusMessage mockCall(const QString &method) const
    {
        return QDBusMessage::createMethodCall(QLatin1String(ServiceName), QLatin1String(ObjectPath),
            QStringLiteral("org.freedesktop.DBus.Mock"), method);
    }

    bool answerSetTime(const QString &code)
    {
        QDBusMessage call = mockCall(QStringLiteral("AddMethod"));
        call << QLatin1String(ServiceName) << QStringLiteral("SetTime") << QStringLiteral("xbb")
             << QString() << code;
        return connection().call(call).type() == QDBusMessage::ReplyMessage;
    }

    QProcess m_bus;
    QProcess m_service;
    QString m_address;
};
