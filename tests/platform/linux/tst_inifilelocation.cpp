/*
 * Checks how the settings file's folder is chosen. configurationFolder() is a pure function of the
 * XDG_CONFIG_HOME value, HOME and the account's home folder. settingsFilePath() applies it to the
 * process environment and appends Kestra.ini. Folder names are handled as bytes throughout, so
 * names that are not valid text are neither changed nor refused. The environment tests save
 * XDG_CONFIG_HOME and LC_ALL and put them back before any comparison, since a failing QCOMPARE
 * returns at once and would leave the environment changed for later tests.
 */
#include "inifilefixture.h"

#include "platform/linux/accounthome.h"

#include <QDir>

#include <dirent.h>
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
    void folderNamesThatAreNotTextAreKept_data();
    void folderNamesThatAreNotTextAreKept();
    void relativePathNamesNoFile();
};

void TestIniFileLocation::configurationFolder_data()
{
    QTest::addColumn<QByteArray>("xdgConfigHome");
    QTest::addColumn<QByteArray>("home");
    QTest::addColumn<QByteArray>("accountHome");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray account = "/home/account";
    // An absolute configured folder wins and loses its trailing slash: "/cfg/" gives "/cfg".
    QTest::newRow("configured") << QByteArray("/cfg/") << QByteArray("/home/user") << account
                                << QByteArray("/cfg");
    QTest::newRow("not configured")
        << QByteArray() << QByteArray("/home/user") << account << QByteArray("/home/user/.config");
    // A relative folder would name another file in every working folder.
    QTest::newRow("relative configured") << QByteArray("cfg") << QByteArray("/home/user") << account
                                         << QByteArray("/home/user/.config");
    // "./" counts as relative too, so HOME decides.
    QTest::newRow("dot configured") << QByteArray("./") << QByteArray("/home/user") << account
                                    << QByteArray("/home/user/.config");
    // Without HOME, root would otherwise write to /.config.
    QTest::newRow("no home") << QByteArray() << QByteArray() << QByteArray("/root")
                             << QByteArray("/root/.config");
    // A relative HOME is passed over for the account's home, not joined to the working folder.
    QTest::newRow("relative home")
        << QByteArray() << QByteArray("home") << account << QByteArray("/home/account/.config");
    // The root folder as home gives "/.config", with no doubled slash.
    QTest::newRow("home is the root folder")
        << QByteArray() << QByteArray("/") << account << QByteArray("/.config");
    // With none of the three set, the answer is empty rather than a guessed folder.
    QTest::newRow("no home anywhere")
        << QByteArray() << QByteArray() << QByteArray() << QByteArray();
    // XDG_CONFIG_HOME alone is enough; no home is needed.
    QTest::newRow("configured without home")
        << QByteArray("/cfg") << QByteArray() << QByteArray() << QByteArray("/cfg");
    // Folder names are bytes: neither UTF-8 nor the locale's encoding is promised.
    QTest::newRow("configured, not UTF-8")
        << QByteArray("/tmp/x/bad\xff\xfe") << QByteArray("/home/user") << account
        << QByteArray("/tmp/x/bad\xff\xfe");
    // Doubled trailing slashes on HOME are cut before /.config is added, and the byte that is not
    // UTF-8 stays as it is.
    QTest::newRow("home in Latin-1") << QByteArray() << QByteArray("/home/caf\xe9//") << account
                                     << QByteArray("/home/caf\xe9/.config");
    QTest::newRow("account home in Latin-1")
        << QByteArray() << QByteArray() << QByteArray("/home/Ren\xe9")
        << QByteArray("/home/Ren\xe9/.config");
}

void TestIniFileLocation::configurationFolder()
{
    QFETCH(QByteArray, xdgConfigHome);
    QFETCH(QByteArray, home);
    QFETCH(QByteArray, accountHome);
    QFETCH(QByteArray, expected);
    // The leading :: picks the free function over the test slot of the same name.
    QCOMPARE(::configurationFolder(xdgConfigHome, home, accountHome), expected);
}

void TestIniFileLocation::accountHomeComesFromThePasswordDatabase()
{
    // Both sides go by the effective user id.
    const passwd *entry = getpwuid(geteuid());
    QVERIFY(entry);
    QCOMPARE(accountHomeFolder(), QByteArray(entry->pw_dir));
}

void TestIniFileLocation::settingsFileLivesInTheConfigFolder()
{
    // wasSet tells an empty variable from an unset one, which qgetenv alone cannot.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    const bool wasSet = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir->path()));
    const QByteArray configured = settingsFilePath(accountHomeFolder());
    qunsetenv("XDG_CONFIG_HOME");
    const QByteArray fallback = settingsFilePath(accountHomeFolder());
    if (wasSet)
        qputenv("XDG_CONFIG_HOME", saved);

    // path() with no argument is Kestra.ini in the test folder, which is the configured folder
    // here.
    QCOMPARE(configured, QFile::encodeName(path()));
    QCOMPARE(fallback, QFile::encodeName(QDir::homePath()) + "/.config/Kestra.ini");
}

void TestIniFileLocation::folderNamesThatAreNotTextAreKept_data()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<QByteArray>("folder");

    QTest::newRow("bytes that are no UTF-8") << QByteArray("C.UTF-8") << QByteArray("bad\xff\xfe");
    QTest::newRow("Latin-1 under the C locale") << QByteArray("C") << QByteArray("caf\xe9");
}

// The settings reach the folder the variable names, byte for byte, and are read back from it;
// nothing is made under another name.
void TestIniFileLocation::folderNamesThatAreNotTextAreKept()
{
    QFETCH(QByteArray, locale);
    QFETCH(QByteArray, folder);
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    const QByteArray savedLocale = qgetenv("LC_ALL");
    const bool configWasSet = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    const bool localeWasSet = qEnvironmentVariableIsSet("LC_ALL");
    const QByteArray top = QFile::encodeName(m_dir->path());
    // LC_ALL is set before the path is built, so the row's locale is in force while the name is
    // formed.
    qputenv("LC_ALL", locale);
    qputenv("XDG_CONFIG_HOME", top + '/' + folder);
    const QByteArray file = settingsFilePath(accountHomeFolder());
    // Both variables are put back before the first comparison.
    configWasSet ? qputenv("XDG_CONFIG_HOME", savedConfig) : qunsetenv("XDG_CONFIG_HOME");
    localeWasSet ? qputenv("LC_ALL", savedLocale) : qunsetenv("LC_ALL");
    QCOMPARE(file, top + '/' + folder + "/Kestra.ini");

    // The write creates the missing folder under its byte name, and a fresh IniFile reads the
    // value back from it.
    IniFile(file, m_store).writeInteger("Cal", "Width", 249);
    QCOMPARE(IniFile(file, m_store).readInteger("Cal", "Width", -1), 249);
    // readdir gives names as raw bytes, so the listing can be compared with the folder's bytes
    // directly.
    DIR *listing = opendir(top.constData());
    QVERIFY(listing);
    QList<QByteArray> names;
    while (const dirent *entry = readdir(listing)) {
        if (qstrcmp(entry->d_name, ".") != 0 && qstrcmp(entry->d_name, "..") != 0)
            names << entry->d_name;
    }
    closedir(listing);
    // The toolkit's removal of the temporary folder would not find names that are not UTF-8.
    const int removed = unlink((top + '/' + folder + "/Kestra.ini").constData());
    // rmdir succeeds only on an empty folder, so it also shows that Kestra.ini was the only file
    // inside.
    QCOMPARE(rmdir((top + '/' + folder).constData()), 0);
    QCOMPARE(removed, 0);
    // Exactly one entry, under the given bytes, means no second folder was made under a converted
    // name.
    QCOMPARE(names, QList<QByteArray> {folder});
}

// Without any configuration folder the settings file is the file name alone, which must not
// become a file in whatever folder the program was started from.
void TestIniFileLocation::relativePathNamesNoFile()
{
    const QString saved = QDir::currentPath();
    // The test folder becomes the working folder, so the relative name below would find the file
    // made there.
    QVERIFY(QDir::setCurrent(m_dir->path()));
    makeFile("[Cal]\nWidth=5\n");
    IniFile file = iniFile(QStringLiteral("Kestra.ini"));
    const std::int32_t width = file.readInteger("Cal", "Width", -1);
    const QString error = writeError(file);
    // The working folder is restored before comparing, so a failure leaves the rest of the run in
    // its original folder.
    QVERIFY(QDir::setCurrent(saved));
    // The read ignores the file sitting in the working folder and returns the default.
    QCOMPARE(width, -1);
    QCOMPARE(error, QStringLiteral("Unable to write to Kestra.ini"));
    // path() is that same file, left byte for byte as it was.
    QCOMPARE(contents(path()), QByteArray("[Cal]\nWidth=5\n"));
}

QTEST_GUILESS_MAIN(TestIniFileLocation)
#include "tst_inifilelocation.moc"
