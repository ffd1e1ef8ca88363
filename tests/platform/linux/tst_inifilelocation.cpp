#include "inifilefixture.h"

#include "platform/linux/accounthome.h"

#include <QDir>

#include <pwd.h>
#include <unistd.h>

class TestIniFileLocation : public IniFileFixture
{
    Q_OBJECT

private Q_SLOTS:
    void configurationFolder_data();
    void configurationFolder();
    void accountHomeComesFromThePasswordDatabase();
    void settingsFileLivesInTheConfigFolder();
    void relativePathNamesNoFile();
};

void TestIniFileLocation::configurationFolder_data()
{
    QTest::addColumn<QByteArray>("xdgConfigHome");
    QTest::addColumn<QByteArray>("home");
    QTest::addColumn<QString>("accountHome");
    QTest::addColumn<QString>("expected");

    const QString account = QStringLiteral("/home/account");
    QTest::newRow("configured") << QByteArray("/cfg/") << QByteArray("/home/user") << account
                                << "/cfg";
    QTest::newRow("not configured")
        << QByteArray() << QByteArray("/home/user") << account << "/home/user/.config";
    // A relative folder would name another file in every working folder.
    QTest::newRow("relative configured")
        << QByteArray("cfg") << QByteArray("/home/user") << account << "/home/user/.config";
    QTest::newRow("dot configured")
        << QByteArray("./") << QByteArray("/home/user") << account << "/home/user/.config";
    // Without HOME, root would otherwise write to /.config.
    QTest::newRow("no home") << QByteArray() << QByteArray() << QStringLiteral("/root")
                             << "/root/.config";
    QTest::newRow("relative home")
        << QByteArray() << QByteArray("home") << account << "/home/account/.config";
    QTest::newRow("home is the root folder")
        << QByteArray() << QByteArray("/") << account << "/.config";
    QTest::newRow("no home anywhere") << QByteArray() << QByteArray() << QString() << QString();
    QTest::newRow("configured without home")
        << QByteArray("/cfg") << QByteArray() << QString() << "/cfg";
}

void TestIniFileLocation::configurationFolder()
{
    QFETCH(QByteArray, xdgConfigHome);
    QFETCH(QByteArray, home);
    QFETCH(QString, accountHome);
    QFETCH(QString, expected);
    QCOMPARE(::configurationFolder(xdgConfigHome, home, accountHome), expected);
}

void TestIniFileLocation::accountHomeComesFromThePasswordDatabase()
{
    const passwd *entry = getpwuid(geteuid());
    QVERIFY(entry);
    QCOMPARE(accountHomeFolder(), QFile::decodeName(entry->pw_dir));
}

void TestIniFileLocation::settingsFileLivesInTheConfigFolder()
{
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    const bool wasSet = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", m_dir->path().toUtf8());
    const QString configured = settingsFilePath(accountHomeFolder());
    qunsetenv("XDG_CONFIG_HOME");
    const QString fallback = settingsFilePath(accountHomeFolder());
    if (wasSet)
        qputenv("XDG_CONFIG_HOME", saved);

    QCOMPARE(configured, path());
    QCOMPARE(fallback, QDir::homePath() + QStringLiteral("/.config/Kestra.ini"));
}

// Without any configuration folder the settings file is the file name alone, which must not
// become a file in whatever folder the program was started from.
void TestIniFileLocation::relativePathNamesNoFile()
{
    const QString saved = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));
    makeFile("[Cal]\nWidth=5\n");
    IniFile file = iniFile(QStringLiteral("Kestra.ini"));
    const std::int32_t width = file.readInteger("Cal", "Width", -1);
    const QString error = writeError(file);
    QVERIFY(QDir::setCurrent(saved));
    QCOMPARE(width, -1);
    QCOMPARE(error, QStringLiteral("Unable to write to Kestra.ini"));
    QCOMPARE(contents(path()), QByteArray("[Cal]\nWidth=5\n"));
}

QTEST_GUILESS_MAIN(TestIniFileLocation)
#include "tst_inifilelocation.moc"
