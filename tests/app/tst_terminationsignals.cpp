/*
 * Tests that a TerminationSignals object, while it exists, catches SIGTERM, SIGINT and SIGHUP and
 * reports each one through its received signal with the signal's number. It also tests that
 * destroying the object puts back whatever handler was installed before.
 */
#include "terminationsignals.h"

#include <QSignalSpy>
#include <QTest>

#include <csignal>

class TestTerminationSignals : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void arrivesAsAQtSignal_data();
    void arrivesAsAQtSignal();
    void previousHandlersComeBack();
};

namespace {

void ignoring(int) { }

// Reads the current disposition without changing it, because the new-action argument is null.
bool handledByDefault(int signalNumber)
{
    struct sigaction current = {};
    sigaction(signalNumber, nullptr, &current);
    return current.sa_handler == SIG_DFL;
}

} // namespace

void TestTerminationSignals::arrivesAsAQtSignal_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
}

void TestTerminationSignals::arrivesAsAQtSignal()
{
    QFETCH(int, signalNumber);
    TerminationSignals terminationSignals;
    QSignalSpy received(&terminationSignals, &TerminationSignals::received);
    // The handler must already be in place before raising, or the raise would end the test
    // process.
    QVERIFY(!handledByDefault(signalNumber));
    std::raise(signalNumber);
    // wait() spins the event loop until received is emitted or the timeout passes, and it fails if
    // the signal never comes.
    QVERIFY(received.wait());
    QCOMPARE(received.size(), 1);
    QCOMPARE(received.first().first().toInt(), signalNumber);
    // The handler served once: a second signal would end the program at once.
    QVERIFY(handledByDefault(signalNumber));
}

void TestTerminationSignals::previousHandlersComeBack()
{
    struct sigaction own = {};
    own.sa_handler = ignoring;
    struct sigaction saved = {};
    // Installs a handler that can be told apart from both the default and TerminationSignals' own.
    // saved keeps the original handler so it can be restored at the end.
    sigaction(SIGHUP, &own, &saved);
    {
        TerminationSignals terminationSignals;
        struct sigaction during = {};
        sigaction(SIGHUP, nullptr, &during);
        QVERIFY(during.sa_handler != ignoring);
    }
    struct sigaction after = {};
    sigaction(SIGHUP, nullptr, &after);
    QVERIFY(after.sa_handler == ignoring);
    // Restores the original SIGHUP disposition so later tests see the process unchanged.
    sigaction(SIGHUP, &saved, nullptr);
}

QTEST_GUILESS_MAIN(TestTerminationSignals)
#include "tst_terminationsignals.moc"
