#include "timeservicestandin.h"

#include "platform/linux/timedateservice.h"

#include <QTest>

#include <chrono>

using namespace std::chrono_literals;

Q_DECLARE_METATYPE(ClockWriteOutcome::Result)

// The time service client against a stand-in of the service on a private bus.
class TestTimeDateService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void answers_data();
    void answers();
    void asksToMoveTheClockByTheOffset();
    void noServiceOnTheBus();
    void noBus();
    void noReplyInTime();

private:
    std::unique_ptr<TimeServiceStandIn> m_standIn;
};

void TestTimeDateService::initTestCase()
{
    TimeServiceStandIn::requireTools();
    m_standIn = std::make_unique<TimeServiceStandIn>();
    QVERIFY2(!m_standIn->busAddress().isEmpty(), "dbus-daemon did not start a private bus");
}

void TestTimeDateService::cleanup()
{
    m_standIn->stopService();
}

void TestTimeDateService::answers_data()
{
    QTest::addColumn<bool>("automaticSync");
    QTest::addColumn<QString>("errorName");
    QTest::addColumn<QString>("errorMessage");
    QTest::addColumn<ClockWriteOutcome::Result>("result");
    QTest::addColumn<QString>("detail");
    QTest::newRow("accepted") << false << ""
                              << "" << ClockWriteOutcome::Set << "";
    QTest::newRow("synchronisation on") << true << ""
                                        << "" << ClockWriteOutcome::AutomaticTimeSync << "";
    QTest::newRow("refused by polkit") << false << "org.freedesktop.DBus.Error.AccessDenied"
                                       << "Access denied" << ClockWriteOutcome::NotAuthorized << "";
    QTest::newRow("password prompt dismissed")
        << false << "org.freedesktop.PolicyKit1.Error.Cancelled"
        << "Cancelled" << ClockWriteOutcome::NotAuthorized << "";
    QTest::newRow("no password prompt")
        << false << "org.freedesktop.DBus.Error.InteractiveAuthorizationRequired"
        << "Interactive authentication required." << ClockWriteOutcome::NoPasswordPrompt << "";
    QTest::newRow("other error in its own words")
        << false << "org.freedesktop.DBus.Error.InvalidArgs"
        << "Time value overflow" << ClockWriteOutcome::Failed << "Time value overflow";
}

void TestTimeDateService::answers()
{
    QFETCH(bool, automaticSync);
    QFETCH(QString, errorName);
    QFETCH(QString, errorMessage);
    QFETCH(ClockWriteOutcome::Result, result);
    QFETCH(QString, detail);
    QVERIFY(m_standIn->startService(automaticSync));
    if (!errorName.isEmpty())
        QVERIFY(m_standIn->refuseSetTime(errorName, errorMessage));
    const ClockWriteOutcome outcome = TimeDateService(m_standIn->connection()).shiftClock(-90s);
    QCOMPARE(outcome.result, result);
    QCOMPARE(QString::fromStdString(outcome.detail), detail);
    QCOMPARE(m_standIn->setTimeCalls().size(), 1);
}

void TestTimeDateService::asksToMoveTheClockByTheOffset()
{
    QVERIFY(m_standIn->startService(false));
    const auto offset = std::chrono::microseconds(-3'600'000'000LL + 250'000);
    QCOMPARE(
        TimeDateService(m_standIn->connection()).shiftClock(offset).result, ClockWriteOutcome::Set);
    // Relative, so that a wait for the password does not end up on the clock; interactive, so
    // that polkit may ask for it.
    QCOMPARE(m_standIn->setTimeCalls(),
        QList<QVariantList>({{QVariant::fromValue(qlonglong(-3'599'750'000LL)), true, true}}));
}

void TestTimeDateService::noServiceOnTheBus()
{
    const ClockWriteOutcome outcome = TimeDateService(m_standIn->connection()).shiftClock(60s);
    QCOMPARE(outcome.result, ClockWriteOutcome::NoTimeService);
}

void TestTimeDateService::noBus()
{
    const QString name = QStringLiteral("kestra-no-bus");
    const QDBusConnection nowhere = QDBusConnection::connectToBus(
        QStringLiteral("unix:path=/nonexistent/kestra-test-bus"), name);
    QVERIFY(!nowhere.isConnected());
    QCOMPARE(TimeDateService(nowhere).shiftClock(60s).result, ClockWriteOutcome::NoTimeService);
    QDBusConnection::disconnectFromBus(name);
}

void TestTimeDateService::noReplyInTime()
{
    QVERIFY(m_standIn->startService(false));
    QVERIFY(m_standIn->delaySetTime(3));
    const ClockWriteOutcome outcome
        = TimeDateService(m_standIn->connection(), 300ms).shiftClock(60s);
    QCOMPARE(outcome.result, ClockWriteOutcome::NoReply);
}

QTEST_GUILESS_MAIN(TestTimeDateService)
#include "tst_timedateservice.moc"
