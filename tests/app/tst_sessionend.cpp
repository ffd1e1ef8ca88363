#include "sessionend.h"

#include "fakes/faketerminationrequests.h"
#include "fakes/fakewindowsystem.h"
#include "formfixture.h"

#include "platform/inifile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

// What the program writes to standard error meanwhile.
class StandardErrorCapture
{
public:
    StandardErrorCapture()
    {
        std::fflush(stderr);
        m_file.open();
        m_saved = dup(STDERR_FILENO);
        dup2(m_file.handle(), STDERR_FILENO);
    }
    ~StandardErrorCapture() { restore(); }

    QByteArray text()
    {
        restore();
        m_file.seek(0);
        return m_file.readAll();
    }

private:
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        m_saved = -1;
    }

    QTemporaryFile m_file;
    int m_saved = -1;
};

// A user's whole settings file, unlike the layout's values in every key that shows.
const QByteArray UsersSettings = "[Color]\nCal=65535\nBack=65280\n"
                                 "[Cal]\nHeight=170\nWidth=260\nLang=24\n"
                                 "[Font]\nName=Courier New\nSize=12\nColor=255\n";

void writeFile(const QString &path, const QByteArray &text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Activates a window created by the fixture, as its first showing does.
void showAndActivate(TForm1 &form)
{
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitFor([&form] { return form.isActivated(); }));
}

const QByteArray SaveFailure = "Kestra v1.1: Unable to write to Kestra.ini.\n";

} // namespace

// The ends the desktop gives the program: each saves the settings once and lets it end, even
// when the save fails.
class TestSessionEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void terminationRequestSavesAndEnds_data();
    void terminationRequestSavesAndEnds();
    void requestDuringStartUp_data();
    void requestDuringStartUp();
    void nothingReadNothingSaved_data();
    void nothingReadNothingSaved();
    void sessionSaveGoesOn_data();
    void sessionSaveGoesOn();
    void displayLossSaves_data();
    void displayLossSaves();
    void destroyedWindowEnds_data();
    void destroyedWindowEnds();
    void failedSessionSaveGoesOn();
    void quitFromTheWindowSystemIsNotRefused();
    void userCloseStillWaitsForTheSave();
    void closeSavesOnce();
};

void TestSessionEnd::terminationRequestSavesAndEnds_data()
{
    QTest::addColumn<bool>("writable");
    QTest::addColumn<int>("requests");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("error");
    QTest::newRow("saved") << true << 1 << 0 << QByteArray();
    QTest::newRow("two requests, saved once") << true << 2 << 0 << QByteArray();
    QTest::newRow("save fails") << false << 1 << 1 << SaveFailure;
    QTest::newRow("two requests, save fails once") << false << 2 << 1 << SaveFailure;
}

void TestSessionEnd::terminationRequestSavesAndEnds()
{
    QFETCH(bool, writable);
    QFETCH(int, requests);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, error);
    FormFixture fixture;
    TForm1 &form = fixture.createAndActivate();
    if (!writable)
        QVERIFY(QDir().mkpath(fixture.settingsFile()));
    FakeTerminationRequests termination;
    const SessionEnd sessionEnd(form, termination);
    QVERIFY(termination.listening);
    StandardErrorCapture standardError;
    QTimer::singleShot(0, &termination, [&] {
        for (int i = 0; i < requests; ++i)
            termination.request(i % 2 ? SIGHUP : SIGTERM);
    });
    QCOMPARE(QCoreApplication::exec(), exitCode);
    QCOMPARE(standardError.text(), error);
    QCOMPARE(form.endingSaveFailed(), !writable);
    QVERIFY(fixture.errorBoxes.isEmpty());
    QVERIFY(!termination.endedAtOnce);
    if (writable)
        QCOMPARE(fixture.settings().readInteger("Cal", "Width", -1), 249);
}

void TestSessionEnd::requestDuringStartUp_data()
{
    QTest::addColumn<QString>("stage");
    QTest::addColumn<bool>("endsAtOnce");
    QTest::newRow("window created") << "created" << true;
    QTest::newRow("activation, before the settings") << "start date" << true;
    QTest::newRow("activation, after the processor measurement") << "measured" << true;
    QTest::newRow("window running") << "running" << false;
}

// A request before the window has applied the settings ends the program at once (the system
// does it, whatever the program is busy with) and writes nothing; once the window runs, the
// request saves what was read.
void TestSessionEnd::requestDuringStartUp()
{
    QFETCH(QString, stage);
    QFETCH(bool, endsAtOnce);
    FormFixture fixture;
    writeFile(fixture.settingsFile(), UsersSettings);
    TForm1 &form = fixture.create();
    FakeTerminationRequests termination;
    const SessionEnd sessionEnd(form, termination);
    bool sent = false;
    const auto sendAt = [&](const QString &now) {
        if (sent || now != stage)
            return;
        sent = true;
        termination.request(SIGTERM);
    };
    sendAt(QStringLiteral("created"));
    fixture.clock.onRead = [&] {
        sendAt(
            fixture.processor.runs > 0 ? QStringLiteral("measured") : QStringLiteral("start date"));
    };
    showAndActivate(form);
    fixture.clock.onRead = nullptr;
    if (stage == QLatin1String("running"))
        QTimer::singleShot(0, &termination, [&] { sendAt(stage); });
    const int exitCode = endsAtOnce ? 0 : QCoreApplication::exec();
    QVERIFY(sent);
    QCOMPARE(termination.endedAtOnce, endsAtOnce);
    QCOMPARE(exitCode, 0);
    if (endsAtOnce) {
        QCOMPARE(readFile(fixture.settingsFile()), UsersSettings);
        return;
    }
    const IniFile ini = fixture.settings();
    QCOMPARE(ini.readInteger("Cal", "Lang", -1), 24);
    QCOMPARE(ini.readInteger("Color", "Back", -1), 65280);
    QCOMPARE(
        QString::fromStdString(ini.readText("Font", "Name", "")), QStringLiteral("Courier New"));
    QCOMPARE(ini.readInteger("Cal", "Width", -1), 260);
}

void TestSessionEnd::nothingReadNothingSaved_data()
{
    QTest::addColumn<QString>("end");
    QTest::newRow("the window is closed") << "close";
    QTest::newRow("the window system quits") << "quit";
    QTest::newRow("the session manager asks for a save") << "session";
    QTest::newRow("the display goes away") << "display";
}

// Before its activation the window holds the layout's values, never the user's: no end saves
// them over the file.
void TestSessionEnd::nothingReadNothingSaved()
{
    QFETCH(QString, end);
    FormFixture fixture;
    writeFile(fixture.settingsFile(), UsersSettings);
    TForm1 &form = fixture.create();
    FakeTerminationRequests termination;
    SessionEnd sessionEnd(form, termination);
    if (end == QLatin1String("close")) {
        QVERIFY(form.close());
    } else if (end == QLatin1String("quit")) {
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(qApp, &quit);
        QVERIFY(!form.endingSaveFailed());
    } else if (end == QLatin1String("display")) {
        const char *lost = "The X11 connection broke (error 1). Did the X11 server die?";
        QTest::ignoreMessage(QtWarningMsg, lost);
        qWarning("%s", lost);
    } else {
        sessionEnd.commitData();
    }
    QCOMPARE(readFile(fixture.settingsFile()), UsersSettings);
    QVERIFY(fixture.errorBoxes.isEmpty());
    QVERIFY(!termination.listening);
}

void TestSessionEnd::sessionSaveGoesOn_data()
{
    QTest::addColumn<QString>("then");
    // The toolkit hears nothing of a cancelled logout or of a completed checkpoint: both are a
    // request to save followed by nothing.
    QTest::newRow("checkpoint or cancelled logout, then the user closes") << "close";
    QTest::newRow("checkpoint, then a logout") << "logout";
    QTest::newRow("checkpoint, then a termination request") << "request";
}

// The session manager's request to save comes at a checkpoint as before a logout: it saves, and
// the program goes on as it was, so whatever ends it later saves again.
void TestSessionEnd::sessionSaveGoesOn()
{
    QFETCH(QString, then);
    FormFixture fixture;
    TForm1 &form = fixture.createAndActivate();
    FakeTerminationRequests termination;
    SessionEnd sessionEnd(form, termination);
    sessionEnd.commitData();
    QCOMPARE(fixture.settings().readInteger("Cal", "Width", -1), 249);
    QVERIFY(!form.endingSaveFailed());

    fixture.control<QAbstractButton>("BitBtn4")->click();
    if (then == QLatin1String("close")) {
        QVERIFY(form.close());
    } else if (then == QLatin1String("logout")) {
        sessionEnd.commitData();
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(qApp, &quit);
    } else {
        QTimer::singleShot(0, &termination, [&] { termination.request(SIGTERM); });
        QCOMPARE(QCoreApplication::exec(), 0);
    }
    QCOMPARE(fixture.settings().readInteger("Cal", "Width", -1), 253);
    QVERIFY(fixture.errorBoxes.isEmpty());
}

void TestSessionEnd::displayLossSaves_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<bool>("fromAnotherThread");
    QTest::addColumn<bool>("saves");
    const QByteArray x11 = "The X11 connection broke (error 1). Did the X11 server die?";
    const QByteArray wayland = "The Wayland connection broke. Did the Wayland compositor die?";
    QTest::newRow("the X server went away") << x11 << false << true;
    QTest::newRow("the X server went away, as Xlib hears it")
        << QByteArray("The X11 connection broke: I/O error (code 1)") << false << true;
    QTest::newRow("the compositor went away") << wayland << false << true;
    // Where the toolkit's thread that reads the compositor's messages ends the program.
    QTest::newRow("the compositor went away, said by another thread") << wayland << true << true;
    QTest::newRow("the compositor's connection failed")
        << QByteArray("The Wayland connection experienced a fatal error: Protocol error") << false
        << true;
    QTest::newRow("another warning of the toolkit")
        << QByteArray("QXcbConnection: XCB error: 3 (BadWindow)") << false << false;
}

// When the X server or the Wayland compositor goes away, the toolkit says so and ends the
// program at once: what the window shows is saved in between, as at the session manager's
// request.
void TestSessionEnd::displayLossSaves()
{
    QFETCH(QByteArray, message);
    QFETCH(bool, fromAnotherThread);
    QFETCH(bool, saves);
    FormFixture fixture;
    TForm1 &form = fixture.createAndActivate();
    FakeTerminationRequests termination;
    const SessionEnd sessionEnd(form, termination);
    fixture.control<QAbstractButton>("BitBtn4")->click();
    QTest::ignoreMessage(QtWarningMsg, message.constData());
    // What the file holds when the toolkit, its word said, would end the program.
    std::atomic<int> widthAtTheEnd = 0;
    const auto say = [&] {
        qWarning("%s", message.constData());
        widthAtTheEnd = fixture.settings().readInteger("Cal", "Width", -1);
    };
    if (fromAnotherThread) {
        std::unique_ptr<QThread> toolkit(QThread::create(say));
        toolkit->start();
        QVERIFY(QTest::qWaitFor([&toolkit] { return toolkit->isFinished(); }));
    } else {
        say();
    }
    QCOMPARE(widthAtTheEnd, saves ? 253 : -1);
    QVERIFY(!form.endingSaveFailed());
    QVERIFY(fixture.errorBoxes.isEmpty());
}

void TestSessionEnd::destroyedWindowEnds_data()
{
    QTest::addColumn<bool>("activated");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<bool>("ownWindow");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("error");
    QTest::newRow("the window, running") << true << true << true << 0 << QByteArray();
    QTest::newRow("the window, running, the save fails")
        << true << false << true << 1 << SaveFailure;
    QTest::newRow("the window, before its activation")
        << false << true << true << 0 << QByteArray();
    // The toolkit hears of the windows it destroys itself too.
    QTest::newRow("another window") << true << true << false << -1 << QByteArray();
}

// Another program destroying the window (the toolkit goes on without it) ends the program as a
// request to end does: once the window runs it saves, before its activation it writes nothing.
void TestSessionEnd::destroyedWindowEnds()
{
    QFETCH(bool, activated);
    QFETCH(bool, writable);
    QFETCH(bool, ownWindow);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, error);
    FormFixture fixture;
    writeFile(fixture.settingsFile(), UsersSettings);
    TForm1 &form = activated ? fixture.createAndActivate() : fixture.create();
    if (!writable) {
        QVERIFY(QFile::remove(fixture.settingsFile()));
        QVERIFY(QDir().mkpath(fixture.settingsFile()));
    }
    FakeTerminationRequests termination;
    FakeWindowSystem windowSystem;
    const SessionEnd sessionEnd(form, termination, &windowSystem);
    const WId window = form.winId();
    StandardErrorCapture standardError;
    QTimer::singleShot(
        0, &windowSystem, [&] { windowSystem.destroy(ownWindow ? window : window + 1); });
    // The program going on after all.
    QTimer::singleShot(1000, &windowSystem, [] { QCoreApplication::exit(-1); });
    QCOMPARE(QCoreApplication::exec(), exitCode);
    QCOMPARE(standardError.text(), error);
    QVERIFY(fixture.errorBoxes.isEmpty());
    if (writable && activated && ownWindow) {
        QCOMPARE(fixture.settings().readInteger("Cal", "Lang", -1), 24);
        QVERIFY(fixture.settings().readInteger("Form", "CWidth", -1) > 0);
    } else if (writable) {
        QCOMPARE(readFile(fixture.settingsFile()), UsersSettings);
    }
}

// A save that fails at a checkpoint goes to standard error and ends nothing: the user's close
// still waits for a save that works.
void TestSessionEnd::failedSessionSaveGoesOn()
{
    FormFixture fixture;
    TForm1 &form = fixture.createAndActivate();
    FakeTerminationRequests termination;
    SessionEnd sessionEnd(form, termination);
    QVERIFY(QDir().mkpath(fixture.settingsFile()));
    {
        StandardErrorCapture standardError;
        sessionEnd.commitData();
        QCOMPARE(standardError.text(), SaveFailure);
    }
    QVERIFY(!form.endingSaveFailed());
    QVERIFY(!form.close());
    QCOMPARE(fixture.errorBoxes,
        QStringList {QStringLiteral("Kestra v1.1: Unable to write to Kestra.ini.")});
    QVERIFY(QDir(fixture.settingsFile()).removeRecursively());
    QVERIFY(form.close());
    QCOMPARE(fixture.settings().readInteger("Cal", "Width", -1), 249);
}

void TestSessionEnd::quitFromTheWindowSystemIsNotRefused()
{
    FormFixture fixture;
    TForm1 &form = fixture.createAndActivate();
    QVERIFY(QDir().mkpath(fixture.settingsFile()));
    FakeTerminationRequests termination;
    const SessionEnd sessionEnd(form, termination);
    StandardErrorCapture standardError;
    // What the session manager's Die or the platform's quit request sends.
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(qApp, &quit);
    QVERIFY(!form.isVisible());
    QCOMPARE(standardError.text(), SaveFailure);
    QVERIFY(fixture.errorBoxes.isEmpty());
    // Closing again does not try again.
    QVERIFY(form.close());
}

void TestSessionEnd::userCloseStillWaitsForTheSave()
{
    FormFixture fixture;
    TForm1 &form = fixture.createAndActivate();
    QVERIFY(QDir().mkpath(fixture.settingsFile()));
    FakeTerminationRequests termination;
    const SessionEnd sessionEnd(form, termination);
    QVERIFY(!form.close());
    QCOMPARE(fixture.errorBoxes,
        QStringList {QStringLiteral("Kestra v1.1: Unable to write to Kestra.ini.")});
}

// Closing the last window quits the application: the settings the close saved are not saved a
// second time.
void TestSessionEnd::closeSavesOnce()
{
    FormFixture fixture;
    TForm1 &form = fixture.createAndActivate();
    FakeTerminationRequests termination;
    const SessionEnd sessionEnd(form, termination);
    QVERIFY(form.close());
    QVERIFY(QFile::remove(fixture.settingsFile()));
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(qApp, &quit);
    QVERIFY(!QFile::exists(fixture.settingsFile()));
    QVERIFY(!form.endingSaveFailed());
}

QTEST_MAIN(TestSessionEnd)
#include "tst_sessionend.moc"
