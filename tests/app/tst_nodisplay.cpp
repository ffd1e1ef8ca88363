/*
 * Starts the built program as a child process with every route to a display either removed or
 * pointed at nothing. It expects a normal exit with code 1, exactly one fixed line on standard
 * error, and nothing on standard output. The four rows cover no display at all, a named display
 * nobody serves, and the X and Wayland platforms asked for explicitly.
 */
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

// The program started where no display can be opened.
class TestNoDisplay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void saysSoInOneLine_data();
    void saysSoInOneLine();
};

void TestNoDisplay::saysSoInOneLine_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("display");

    QTest::newRow("no display named") << QString() << QString();
    QTest::newRow("a display nobody serves") << QString() << QStringLiteral(":987");
    QTest::newRow("X asked for, none there") << QStringLiteral("xcb") << QString();
    QTest::newRow("Wayland asked for, none there") << QStringLiteral("wayland") << QString();
}

void TestNoDisplay::saysSoInOneLine()
{
    QFETCH(QString, platform);
    QFETCH(QString, display);

    // The session's own display variables are removed first, so the test's desktop cannot leak in;
    // each row then adds back at most one of them.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    if (!platform.isEmpty())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    if (!display.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), display);
    // A runtime folder with no compositor's socket in it.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QDir::tempPath());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir::tempPath());

    QProcess kestra;
    kestra.setProcessEnvironment(environment);
    kestra.start(QStringLiteral(KESTRA_PROGRAM), {});
    // A program that hangs waiting for a display fails here after 30 seconds, instead of hanging
    // the test run.
    QVERIFY(kestra.waitForFinished(30000));
    QCOMPARE(kestra.exitStatus(), QProcess::NormalExit);
    QCOMPARE(kestra.exitCode(), 1);
    const QString errors = QString::fromLocal8Bit(kestra.readAllStandardError());
    QCOMPARE(errors,
        QStringLiteral("kestra: no display could be opened; start Kestra in a desktop session, "
                       "or in a virtual X server with: xvfb-run -a kestra\n"));
    QVERIFY(kestra.readAllStandardOutput().isEmpty());
}

QTEST_GUILESS_MAIN(TestNoDisplay)
#include "tst_nodisplay.moc"
