#include "platform/linux/terminationsignals.h"

#include <QSignalSpy>
#include <QTest>

#include <csignal>

class TestTerminationSignals : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void endAtOnceUntilListening_data();
    void endAtOnceUntilListening();
    void twoSignalsBothArrive_data();
    void twoSignalsBothArrive();
    void ignoredSignalStaysIgnored_data();
    void ignoredSignalStaysIgnored();
    void previousHandlersComeBack();
    void laterSignalsAreIgnoredOnTheWayOut();

private:
    // Each test leaves the three signals as it found them.
    struct sigaction m_saved[3] {};
};

namespace {

void ignoring(int) { }

bool handledByDefault(int signalNumber)
{
    struct sigaction current = {};
    sigaction(signalNumber, nullptr, &current);
    return current.sa_handler == SIG_DFL;
}

void addSignalRows()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
}

constexpr int Signals[] = {SIGTERM, SIGINT, SIGHUP};

} // namespace

void TestTerminationSignals::init()
{
    for (int i = 0; i < 3; ++i)
        sigaction(Signals[i], nullptr, &m_saved[i]);
}

void TestTerminationSignals::cleanup()
{
    for (int i = 0; i < 3; ++i)
        sigaction(Signals[i], &m_saved[i], nullptr);
}

void TestTerminationSignals::endAtOnceUntilListening_data()
{
    addSignalRows();
}

// Before listen() the object leaves each signal as it found it: in the program, the system's
// default, which ends it at once.
void TestTerminationSignals::endAtOnceUntilListening()
{
    QFETCH(int, signalNumber);
    const auto currentHandler = [signalNumber] {
        struct sigaction current = {};
        sigaction(signalNumber, nullptr, &current);
        return current.sa_handler;
    };
    const auto before = currentHandler();
    TerminationSignals terminationSignals;
    QVERIFY(currentHandler() == before);
    terminationSignals.listen();
    QVERIFY(currentHandler() != before);
    QVERIFY(!handledByDefault(signalNumber));
}

void TestTerminationSignals::twoSignalsBothArrive_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<bool>("whileHandlingTheFirst");
    QTest::newRow("TERM, TERM back to back") << int(SIGTERM) << int(SIGTERM) << false;
    QTest::newRow("HUP, HUP back to back") << int(SIGHUP) << int(SIGHUP) << false;
    QTest::newRow("INT, INT back to back") << int(SIGINT) << int(SIGINT) << false;
    QTest::newRow("HUP, then TERM while handling") << int(SIGHUP) << int(SIGTERM) << true;
    QTest::newRow("TERM, TERM while handling") << int(SIGTERM) << int(SIGTERM) << true;
}

// A second signal, such as the shell's forwarded hang-up after the terminal's own, neither ends
// the program nor cuts short what the first one started.
void TestTerminationSignals::twoSignalsBothArrive()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(bool, whileHandlingTheFirst);
    TerminationSignals terminationSignals;
    terminationSignals.listen();
    QList<int> received;
    bool handlingFinished = false;
    connect(&terminationSignals, &TerminationRequests::received, this, [&](int signalNumber) {
        received << signalNumber;
        if (whileHandlingTheFirst && received.size() == 1) {
            std::raise(second);
            handlingFinished = true;
        }
    });
    std::raise(first);
    if (!whileHandlingTheFirst)
        std::raise(second);
    QVERIFY(QTest::qWaitFor([&] { return received.size() == 2; }));
    QCOMPARE(received, (QList<int> {first, second}));
    QCOMPARE(handlingFinished, whileHandlingTheFirst);
    QVERIFY(!handledByDefault(first));
    QVERIFY(!handledByDefault(second));
}

// A hang-up ignored when the program starts, as under nohup, stays ignored. An ignored SIGINT
// does not: a shell ignores it for every command started in the background, where an explicit
// kill -INT is still a request to end.
void TestTerminationSignals::ignoredSignalStaysIgnored_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<bool>("staysIgnored");
    QTest::newRow("hang-up under nohup") << int(SIGHUP) << true;
    QTest::newRow("SIGINT of a background command") << int(SIGINT) << false;
}

void TestTerminationSignals::ignoredSignalStaysIgnored()
{
    QFETCH(int, signalNumber);
    QFETCH(bool, staysIgnored);
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(signalNumber, &ignore, nullptr);
    TerminationSignals terminationSignals;
    QSignalSpy received(&terminationSignals, &TerminationRequests::received);
    terminationSignals.listen();
    std::raise(signalNumber);
    QCOMPARE(received.wait(staysIgnored ? 100 : 5000), !staysIgnored);
    struct sigaction during = {};
    sigaction(signalNumber, nullptr, &during);
    QCOMPARE(during.sa_handler == SIG_IGN, staysIgnored);
    QVERIFY(!handledByDefault(SIGTERM));
}

void TestTerminationSignals::previousHandlersComeBack()
{
    struct sigaction own = {};
    own.sa_handler = ignoring;
    struct sigaction saved = {};
    sigaction(SIGHUP, &own, &saved);
    {
        TerminationSignals terminationSignals;
        terminationSignals.listen();
        struct sigaction during = {};
        sigaction(SIGHUP, nullptr, &during);
        QVERIFY(during.sa_handler != ignoring);
    }
    struct sigaction after = {};
    sigaction(SIGHUP, nullptr, &after);
    QVERIFY(after.sa_handler == ignoring);
    sigaction(SIGHUP, &saved, nullptr);
}

// Once a signal has come, the program is ending: a later one changes nothing, not even how the
// program ends.
void TestTerminationSignals::laterSignalsAreIgnoredOnTheWayOut()
{
    {
        TerminationSignals terminationSignals;
        QSignalSpy received(&terminationSignals, &TerminationRequests::received);
        terminationSignals.listen();
        std::raise(SIGHUP);
        QVERIFY(received.wait());
    }
    for (const int signalNumber : Signals) {
        struct sigaction after = {};
        sigaction(signalNumber, nullptr, &after);
        QVERIFY(after.sa_handler == SIG_IGN);
    }
}

QTEST_GUILESS_MAIN(TestTerminationSignals)
#include "tst_terminationsignals.moc"
