/*
 * Tests TimeDateService::setClock against a TimeServiceStandIn that answers on a private bus
 * started with dbus-daemon. Each test starts the service or leaves it absent, may tell it to
 * refuse or delay the time-setting call, and then checks the ClockWriteOutcome the client makes of
 * the answer. The standIn is built once for the whole case, while cleanup stops its service after
 * every test. setTimeCalls records the arguments of each call the service received, so a test can
 * check what was asked as well as the result.
 */
#include "timeservicestandin.h"

#include "platform/linux/timedateservice.h"

#include <QTest>

#include <chrono>

using namespace std::chrono_literals;

namespace {
// 7 March 1996, 09:05:00.25 UTC.
constexpr std::chrono::sys_time<std::chrono::microseconds> aMoment {826'189'500'250'000us};
} // namespace

// Lets addColumn and QFETCH carry the result enum as test data.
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
    void asksForTheMomentItself();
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
    // Without a bus address there is nothing to connect to, and every test below would fail for
    // that reason alone.
    QVERIFY2(!m_standIn->busAddress().isEmpty(), "dbus-daemon did not start a private bus");
}

void TestTimeDateService::cleanup()
{
    // Stopping the service after each test leaves its name without an owner, which
    // noServiceOnTheBus relies on.
    m_standIn->stopService();
}

void TestTimeDateService::answers_data()
{
    QTest::addColumn<bool>("automaticSync");
    QTest::addColumn<QString>("errorName");
    QTest::addColumn<QString>("errorMessage");
    QTest::addColumn<ClockWriteOutcome::Result>("result");
    QTest::addColumn<QString>("detail");
    // An empty error name leaves the service answering normally; only rows with a name make it
    // refuse.
    QTest::newRow("accepted") << false << ""
                              << "" << ClockWriteOutcome::Set << "";
    QTest::newRow("synchronisation on") << true << ""
                                        << "" << ClockWriteOutcome::AutomaticTimeSync << "";
    // AccessDenied and the dismissed prompt's Cancelled both map to NotAuthorized, so either
    // refusal gives the user the same answer.
    QTest::newRow("refused by polkit") << false << "org.freedesktop.DBus.Error.AccessDenied"
                                       << "Access denied" << ClockWriteOutcome::NotAuthorized << "";
    QTest::newRow("password prompt dismissed")
        << false << "org.freedesktop.PolicyKit1.Error.Cancelled"
        << "Cancelled" << ClockWriteOutcome::NotAuthorized << "";
    QTest::newRow("no password prompt")
        << false << "org.freedesktop.DBus.Error.InteractiveAuthorizationRequired"
        << "Interactive authentication required." << ClockWriteOutcome::NoPasswordPrompt << "";
    // Only an error name the client does not map keeps the service's own message as detail; every
    // other row expects an empty detail.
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
    const ClockWriteOutcome outcome = TimeDateService(m_standIn->connection()).setClock(aMoment);
    QCOMPARE(outcome.result, result);
    QCOMPARE(QString::fromStdString(outcome.detail), detail);
    // Exactly one call reaches the service in every row, so the client neither retries a refusal
    // nor skips the call when synchronisation is on.
    QCOMPARE(m_standIn->setTimeCalls().size(), 1);
}

void TestTimeDateService::asksForTheMomentItself()
{
    QVERIFY(m_standIn->startService(false));
    QCOMPARE(
        TimeDateService(m_standIn->connection()).setClock(aMoment).result, ClockWriteOutcome::Set);
    // Not relative, so that the time a password takes does not end up on the clock; interactive,
    // so that polkit may ask for it.
    QCOMPARE(m_standIn->setTimeCalls(),
        QList<QVariantList>(
            {{QVariant::fromValue(qlonglong(826'189'500'250'000LL)), false, true}}));
}

void TestTimeDateService::noServiceOnTheBus()
{
    // No service was started here, so the outcome is NoTimeService rather than Failed.
    const ClockWriteOutcome outcome = TimeDateService(m_standIn->connection()).setClock(aMoment);
    QCOMPARE(outcome.result, ClockWriteOutcome::NoTimeService);
}

void TestTimeDateService::noBus()
{
    // Qt keeps a named connection registered until disconnectFromBus at the end of the test.
    const QString name = QStringLiteral("kestra-no-bus");
    const QDBusConnection nowhere = QDBusConnection::connectToBus(
        QStringLiteral("unix:path=/nonexistent/kestra-test-bus"), name);
    QVERIFY(!nowhere.isConnected());
    // An unreachable bus gives the same result as a bus without the service.
    QCOMPARE(TimeDateService(nowhere).setClock(aMoment).result, ClockWriteOutcome::NoTimeService);
    QDBusConnection::disconnectFromBus(name);
}

void TestTimeDateService::noReplyInTime()
{
    QVERIFY(m_standIn->startService(false));
    // The client gets a 300 ms timeout, and the service's delayed reply must outlast it for the
    // outcome to be NoReply.
    QVERIFY(m_standIn->delaySetTime(3));
    const ClockWriteOutcome outcome
        = TimeDateService(m_standIn->connection(), 300ms).setClock(aMoment);
    QCOMPARE(outcome.result, ClockWriteOutcome::NoReply);
}

QTEST_GUILESS_MAIN(TestTimeDateService)
#include "tst_timedateservice.moc"
