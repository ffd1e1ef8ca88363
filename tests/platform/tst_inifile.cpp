/*
 * Tests IniFile's reading and writing of the settings file, IniFileEdit's batched writes, and the
 * helpers that choose the folder the file lives in. Each test gets a fresh QTemporaryDir from
 * init, and makeFile writes the fixture bytes into it. Reads fall back to the caller's default
 * whenever a value is missing or malformed; writes go through a temporary file beside the target,
 * so tests check its bytes, inode, mode and owner, and that no extra entry is left in the folder.
 * A refused write throws KestraError with a message naming the file, and writeError turns it into
 * text.
 */
#include "platform/inifile.h"
#include "platform/kestraerror.h"

#include "platform/filesizelimit.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <pwd.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// IniFile takes std::string, and toStdString copies by size, so embedded NUL bytes in fixtures
// survive.
std::string bytes(const QByteArray &data)
{
    return data.toStdString();
}

} // namespace

class TestIniFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void readInteger_data();
    void readInteger();
    void readText_data();
    void readText();
    void readTextIsCutToAShortString();
    void missingFileGivesDefaults();
    void untrustedContentGivesDefaults_data();
    void untrustedContentGivesDefaults();
    void oversizedFileIsLeftAlone();
    void write_data();
    void write();
    void writtenValuesReadBack_data();
    void writtenValuesReadBack();
    void writeCreatesFileAndFolder();
    void writeKeepsLinkAndPermissions();
    void writeKeepsTheMode();
    void rootKeepsTheOwnerOfTheReplacedFile();
    void nothingStaysOpen();
    void refusedWriteRaisesAndKeepsTheFile_data();
    void refusedWriteRaisesAndKeepsTheFile();
    void writeFailingPartWayKeepsTheFile();
    void permissionBitsRefuseWrites();
    void editWritesOnceAtCommit();
    void droppedEditLeavesTheFile();
    void editLocksTheFolder();
    void secondEditWaitsForTheFirst();
    void configurationFolder_data();
    void configurationFolder();
    void accountHomeComesFromThePasswordDatabase();
    void settingsFileLivesInTheConfigFolder();
    void relativePathNamesNoFile();

private:
    // Kestra.ini is also the name every expected error message carries.
    QString path(const QString &name = QStringLiteral("Kestra.ini")) const;
    QString makeFile(const QByteArray &content, const QString &name = QStringLiteral("Kestra.ini"));
    static QByteArray contents(const QString &path);
    static QString writeError(IniFile &file);

    std::unique_ptr<QTemporaryDir> m_dir;
};

QString TestIniFile::path(const QString &name) const
{
    return m_dir->filePath(name);
}

QString TestIniFile::makeFile(const QByteArray &content, const QString &name)
{
    QFile file(path(name));
    // qFatal stops the run, because a row whose fixture was never written would test nothing.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write the fixture %s", qPrintable(file.fileName()));
    return file.fileName();
}

QByteArray TestIniFile::contents(const QString &path)
{
    // Opening a pipe to read it would wait for a writer.
    if (!QFileInfo(path).isFile())
        return "<not a file>";
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The message of the error a write raises, or an empty text when it succeeds.
QString TestIniFile::writeError(IniFile &file)
{
    try {
        // Any write would do; Cal and Width with 249 are used throughout.
        file.writeInteger("Cal", "Width", 249);
    } catch (const KestraError &error) {
        return QString::fromStdString(error.what());
    }
    // An empty text means the write succeeded.
    return {};
}

void TestIniFile::init()
{
    // Replacing the pointer deletes the previous folder with everything in it.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestIniFile::readInteger_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("expected");

    // The same -7 that readInteger passes as its default; no valid row expects -7.
    const int fallback = -7;
    QTest::newRow("decimal") << QByteArray("12632256") << 12632256;
    QTest::newRow("negative") << QByteArray("-6") << -6;
    QTest::newRow("0x prefix") << QByteArray("0x10") << 16;
    QTest::newRow("0X prefix") << QByteArray("0X1f") << 31;
    QTest::newRow("dollar") << QByteArray("$10") << 16;
    QTest::newRow("negative dollar") << QByteArray("-$10") << -16;
    // A hex value with the top bit set reads as a 32-bit two's-complement number: 0xFFFFFFFA is
    // 4294967290, and 4294967290 - 4294967296 gives -6.
    QTest::newRow("top bit reads negative") << QByteArray("0xFFFFFFFA") << -6;
    QTest::newRow("largest") << QByteArray("2147483647") << 2147483647;
    QTest::newRow("smallest") << QByteArray("-2147483648") << std::numeric_limits<int>::min();
    // Decimal is rejected past the int range, and hex past eight digits, as the later nine-digit
    // row shows.
    QTest::newRow("beyond 32 bits") << QByteArray("2147483648") << fallback;
    QTest::newRow("letter after digits") << QByteArray("12a") << fallback;
    QTest::newRow("0x alone") << QByteArray("0x") << fallback;
    // A sign may precede $ but not 0x.
    QTest::newRow("negative 0x") << QByteArray("-0x10") << fallback;
    QTest::newRow("nine hex digits") << QByteArray("$100000000") << fallback;
    QTest::newRow("empty") << QByteArray("") << fallback;
    QTest::newRow("blanks around") << QByteArray("  42\t ") << 42;
    QTest::newRow("blank inside") << QByteArray("4 2") << fallback;
    QTest::newRow("quoted") << QByteArray("\"42\"") << 42;
    // The explicit length keeps the NUL byte in the value, which makes it junk after the digits.
    QTest::newRow("NUL after digits") << QByteArray("42\0", 3) << fallback;
}

void TestIniFile::readInteger()
{
    QFETCH(QByteArray, value);
    QFETCH(int, expected);
    // A key after Width shows that the value ends at its own line break.
    IniFile file(makeFile("[Cal]\nWidth=" + value + "\nHeight=1\n"));
    QCOMPARE(file.readInteger("Cal", "Width", -7), expected);
}

void TestIniFile::readText_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray fallback("Error");
    QTest::newRow("plain") << QByteArray("[Font]\nName=Arial\n") << QByteArray("Arial");
    QTest::newRow("names without case")
        << QByteArray("[fONT]\nnAME=Arial\n") << QByteArray("Arial");
    // Blanks are trimmed around the section name, the key name and the value, while the blank
    // inside the value is kept.
    QTest::newRow("blanks around names and value")
        << QByteArray("  [ Font ]  \n\t Name \t=  Liberation Sans \t\n")
        << QByteArray("Liberation Sans");
    // Only a matching pair of quotes is removed, and blanks inside them stay; a lone quote is kept
    // as text.
    QTest::newRow("quotes dropped")
        << QByteArray("[Font]\nName=\" Arial \"\n") << QByteArray(" Arial ");
    QTest::newRow("lone quote kept")
        << QByteArray("[Font]\nName=\"Arial\n") << QByteArray("\"Arial");
    QTest::newRow("equals in value") << QByteArray("[Font]\nName=a=b\n") << QByteArray("a=b");
    QTest::newRow("empty value is not missing") << QByteArray("[Font]\nName=\n") << QByteArray("");
    QTest::newRow("CRLF") << QByteArray("[Font]\r\nName=Arial\r\n") << QByteArray("Arial");
    QTest::newRow("no final line break") << QByteArray("[Font]\nName=Arial") << QByteArray("Arial");
    // Names match without case, the first matching key wins, and sections of the same name count
    // as one, so the key in the later [FONT] is found.
    QTest::newRow("first of two keys") << QByteArray("[Font]\nName=A\nname=B\n") << QByteArray("A");
    QTest::newRow("duplicate sections are one")
        << QByteArray("[Font]\nSize=8\n[Cal]\nName=X\n[FONT]\nName=B\n") << QByteArray("B");
    QTest::newRow("key of another section") << QByteArray("[Cal]\nName=X\n") << fallback;
    QTest::newRow("key before any section") << QByteArray("Name=X\n[Font]\n") << fallback;
    QTest::newRow("comment") << QByteArray("[Font]\n;Name=X\n# Name=Y\n") << fallback;
    QTest::newRow("line without equals") << QByteArray("[Font]\nName\n") << fallback;
    // A line beginning with a bracket but not closing it is no header, yet it still ends the
    // section before it, so Name below it belongs to no section.
    QTest::newRow("header without bracket") << QByteArray("[Font\nName=X\n") << fallback;
    QTest::newRow("keys below a broken header")
        << QByteArray("[Font]\n[Broken\nName=X\n") << fallback;
    QTest::newRow("text after the bracket")
        << QByteArray("[Font] old\nName=Arial\n") << QByteArray("Arial");
    QTest::newRow("empty key name")
        << QByteArray("[Font]\n=X\nName=Arial\n") << QByteArray("Arial");
    // A UTF-8 byte order mark before the first header is skipped.
    QTest::newRow("byte order mark")
        << QByteArray("\xEF\xBB\xBF[Font]\nName=Arial\n") << QByteArray("Arial");
    QTest::newRow("bytes outside ASCII kept")
        << QByteArray("[Font]\nName=M\x84rz \xC3\xA9\n") << QByteArray("M\x84rz \xC3\xA9");
    // The length keeps the NUL inside the value and stops before the final line break, so the file
    // ends right after B.
    QTest::newRow("NUL in value") << QByteArray("[Font]\nName=A\0B\n", 15) << QByteArray("A\0B", 3);
}

void TestIniFile::readText()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, expected);
    IniFile file(makeFile(content));
    QCOMPARE(file.readText("Font", "Name", "Error"), bytes(expected));
}

void TestIniFile::readTextIsCutToAShortString()
{
    IniFile file(makeFile("[Font]\nName=" + QByteArray(300, 'x') + "\n"));
    // 300 bytes are cut to the first 255.
    QCOMPARE(file.readText("Font", "Name", "Error"), std::string(255, 'x'));
}

void TestIniFile::missingFileGivesDefaults()
{
    IniFile file(path());
    QCOMPARE(file.readText("Font", "Name", "Error"), std::string("Error"));
    QCOMPARE(file.readInteger("Cal", "Width", -1), -1);
    // Reading a missing file must not create it.
    QVERIFY(!QFile::exists(path()));
}

void TestIniFile::untrustedContentGivesDefaults_data()
{
    QTest::addColumn<QByteArray>("content");

    // A fixed seed gives the same bytes every run, so a failing row can be repeated.
    QRandomGenerator random(20240611);
    QByteArray noise(64 * 1024, '\0');
    // Each quint32 fills four bytes, so size / 4 words cover the whole 64 KiB buffer.
    random.fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
    QTest::newRow("random bytes") << noise;
    QTest::newRow("NUL bytes") << QByteArray(4096, '\0');
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("10 MB in one line") << QByteArray(10 * 1024 * 1024, 'W');
    QByteArray lines;
    while (lines.size() < 10 * 1024 * 1024)
        lines += "[Font]\nName=\n[Cal\nWidth=5\n=\n[]\n\r\n";
    QTest::newRow("10 MB of near misses") << lines;
}

void TestIniFile::untrustedContentGivesDefaults()
{
    QFETCH(QByteArray, content);
    IniFile file(makeFile(content));
    QCOMPARE(file.readInteger("Cal", "Width", -1), -1);
    QCOMPARE(file.readText("Form", "Name", "Error"), std::string("Error"));

    file.writeInteger("Cal", "Width", 249);
    const QByteArray written = contents(path());
    // The write appends and keeps every original byte in front of what it adds.
    QVERIFY(written.startsWith(content));
    QCOMPARE(file.readInteger("Cal", "Width", -1), 249);
}

void TestIniFile::oversizedFileIsLeftAlone()
{
    const QString name = makeFile("[Cal]\nWidth=5\n");
    // 65 MiB is over what IniFile will handle: the read gives the default, the write is refused,
    // and the size is unchanged.
    QVERIFY(QFile::resize(name, qint64(65) * 1024 * 1024)); // sparse, costs no disk
    IniFile file(name);
    QCOMPARE(file.readInteger("Cal", "Width", -1), -1);
    QCOMPARE(writeError(file), QStringLiteral("Unable to write to Kestra.ini"));
    QCOMPARE(QFileInfo(name).size(), qint64(65) * 1024 * 1024);
}

void TestIniFile::write_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("after");

    // Blanks before the key and around the equals sign stay, while the blanks after the old value
    // go with it.
    QTest::newRow("value replaced in place")
        << QByteArray("; Kestra\n[Cal]\n  Width = 5  \nOther=x\n") << QByteArray("Cal")
        << QByteArray("Width") << QByteArray("7")
        << QByteArray("; Kestra\n[Cal]\n  Width = 7\nOther=x\n");
    QTest::newRow("first of two keys")
        << QByteArray("[Cal]\nWidth=1\nWidth=2\n") << QByteArray("Cal") << QByteArray("Width")
        << QByteArray("7") << QByteArray("[Cal]\nWidth=7\nWidth=2\n");
    QTest::newRow("names without case")
        << QByteArray("[CAL]\nwidth=1\n") << QByteArray("Cal") << QByteArray("Width")
        << QByteArray("7") << QByteArray("[CAL]\nwidth=7\n");
    // A new key goes straight after the section's last key, ahead of the comment and blank line
    // that follow it.
    QTest::newRow("key after the section's last key")
        << QByteArray("[Cal]\nHeight=1\n; note\n\n[Form]\nTop=2\n") << QByteArray("Cal")
        << QByteArray("Width") << QByteArray("7")
        << QByteArray("[Cal]\nHeight=1\nWidth=7\n; note\n\n[Form]\nTop=2\n");
    QTest::newRow("key under an empty section")
        << QByteArray("[Cal]\n[Form]\n") << QByteArray("Cal") << QByteArray("Width")
        << QByteArray("7") << QByteArray("[Cal]\nWidth=7\n[Form]\n");
    QTest::newRow("section at the end")
        << QByteArray("[Form]\nTop=2\n") << QByteArray("Cal") << QByteArray("Width")
        << QByteArray("7") << QByteArray("[Form]\nTop=2\n[Cal]\nWidth=7\n");
    // A missing final line break is added before the new line.
    QTest::newRow("key after a last line without break")
        << QByteArray("[Form]\nTop=2") << QByteArray("Form") << QByteArray("Left")
        << QByteArray("7") << QByteArray("[Form]\nTop=2\nLeft=7\n");
    QTest::newRow("section after a last line without break")
        << QByteArray("[Form]\nTop=2") << QByteArray("Cal") << QByteArray("Width")
        << QByteArray("7") << QByteArray("[Form]\nTop=2\n[Cal]\nWidth=7\n");
    QTest::newRow("CRLF value replaced")
        << QByteArray("[Form]\r\nTop=2\r\nLeft=3\r\n") << QByteArray("Form") << QByteArray("Top")
        << QByteArray("7") << QByteArray("[Form]\r\nTop=7\r\nLeft=3\r\n");
    QTest::newRow("CRLF key added")
        << QByteArray("[Form]\r\nTop=2\r\n") << QByteArray("Form") << QByteArray("Left")
        << QByteArray("7") << QByteArray("[Form]\r\nTop=2\r\nLeft=7\r\n");
    QTest::newRow("CRLF section added")
        << QByteArray("[Form]\r\nTop=2") << QByteArray("Cal") << QByteArray("Width")
        << QByteArray("7") << QByteArray("[Form]\r\nTop=2\r\n[Cal]\r\nWidth=7\r\n");
    // The first line break in the file sets the style of added lines, even where later lines
    // differ.
    QTest::newRow("first line break decides")
        << QByteArray("[Form]\nTop=2\r\n") << QByteArray("Cal") << QByteArray("Width")
        << QByteArray("7") << QByteArray("[Form]\nTop=2\r\n[Cal]\nWidth=7\n");
    QTest::newRow("empty file") << QByteArray() << QByteArray("Cal") << QByteArray("Width")
                                << QByteArray("-6") << QByteArray("[Cal]\nWidth=-6\n");
    QTest::newRow("key found in a later duplicate section")
        << QByteArray("[Cal]\nHeight=1\n[Form]\n[cal]\nWidth=5\n") << QByteArray("Cal")
        << QByteArray("Width") << QByteArray("7")
        << QByteArray("[Cal]\nHeight=1\n[Form]\n[cal]\nWidth=7\n");
    // A key already in a later duplicate section is replaced there; a new key goes into the first
    // section of that name.
    QTest::newRow("new key in the first duplicate section")
        << QByteArray("[Cal]\nHeight=1\n[Form]\n[cal]\nLang=0\n") << QByteArray("Cal")
        << QByteArray("Width") << QByteArray("7")
        << QByteArray("[Cal]\nHeight=1\nWidth=7\n[Form]\n[cal]\nLang=0\n");
    // Since "[Cal" is not a header, a proper [Cal] section is appended and the old Width line is
    // left as it was.
    QTest::newRow("broken header is not the section")
        << QByteArray("[Cal\nWidth=5\n") << QByteArray("Cal") << QByteArray("Width")
        << QByteArray("7") << QByteArray("[Cal\nWidth=5\n[Cal]\nWidth=7\n");
    QTest::newRow("quoted value replaced")
        << QByteArray("[Font]\nName=\"Old\"\n") << QByteArray("Font") << QByteArray("Name")
        << QByteArray("Arial") << QByteArray("[Font]\nName=Arial\n");
    // Outer blanks are written inside quotes, because a reader would otherwise trim them.
    QTest::newRow("outer blanks quoted")
        << QByteArray("[Font]\n") << QByteArray("Font") << QByteArray("Name")
        << QByteArray(" Sans ") << QByteArray("[Font]\nName=\" Sans \"\n");
    // CR and LF each become a blank, giving "A  [Cal]", so a value can never start a line of its
    // own.
    QTest::newRow("line break in value becomes a blank")
        << QByteArray("[Font]\n") << QByteArray("Font") << QByteArray("Name")
        << QByteArray("A\r\n[Cal]") << QByteArray("[Font]\nName=A  [Cal]\n");
    // Both lengths cut the literals so the file ends right after the value; the blank after 5 goes
    // with the replaced value, and every other byte stays.
    QTest::newRow("junk kept byte for byte")
        << QByteArray("\0\xff\xfe junk\n[Cal]\nWidth=5 \n\n", 23) << QByteArray("Cal")
        << QByteArray("Width") << QByteArray("7")
        << QByteArray("\0\xff\xfe junk\n[Cal]\nWidth=7\n\n", 22);
}

void TestIniFile::write()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, after);
    IniFile file(makeFile(before));
    file.writeText(bytes(section), bytes(key), bytes(value));
    QCOMPARE(contents(path()), after);
}

void TestIniFile::writtenValuesReadBack_data()
{
    QTest::addColumn<QByteArray>("text");

    // Each text must survive writing and reading back, including those whose blanks or quotes the
    // reader would otherwise strip.
    QTest::newRow("face name") << QByteArray("Liberation Sans");
    QTest::newRow("outer blanks") << QByteArray("  Sans\t");
    QTest::newRow("quoted") << QByteArray("\"Sans\"");
    QTest::newRow("lone quote") << QByteArray("\"");
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("UTF-8") << QByteArray("D\xC3\xA9j\xC3\xA0 Vu");
}

void TestIniFile::writtenValuesReadBack()
{
    QFETCH(QByteArray, text);
    IniFile file(makeFile("[Font]\nName=Old\n"));
    file.writeText("Font", "Name", bytes(text));
    QCOMPARE(file.readText("Font", "Name", "Error"), bytes(text));

    // The int32 extremes and negative values survive the round trip, and Color is added as a new
    // section.
    file.writeInteger("Color", "Back", std::numeric_limits<std::int32_t>::min());
    file.writeInteger("Color", "Cal", -6);
    QCOMPARE(file.readInteger("Color", "Back", 0), std::numeric_limits<std::int32_t>::min());
    QCOMPARE(file.readInteger("Color", "Cal", 0), -6);
}

void TestIniFile::writeCreatesFileAndFolder()
{
    // Both missing folder levels must be created by the write.
    const QString name = path(QStringLiteral("config/kestra/Kestra.ini"));
    IniFile file(name);
    file.writeInteger("Cal", "Width", 249);
    QCOMPARE(contents(name), QByteArray("[Cal]\nWidth=249\n"));
}

// Settings files kept elsewhere and linked into the config folder stay linked.
void TestIniFile::writeKeepsLinkAndPermissions()
{
    const QString target = makeFile("[Cal]\nWidth=5\n", QStringLiteral("dotfiles.ini"));
    QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner));
    QVERIFY(QFile::link(target, path()));
    IniFile file(path());
    file.writeInteger("Cal", "Width", 7);
    QCOMPARE(QFileInfo(path()).symLinkTarget(), target);
    QCOMPARE(contents(target), QByteArray("[Cal]\nWidth=7\n"));
    // The mask leaves out Qt's 0x0700 user flags, which depend on who runs the test rather than on
    // the file's mode.
    const QFile::Permissions modeBits(0x7000 | 0x0070 | 0x0007); // owner, group, others
    QCOMPARE(QFileInfo(target).permissions() & modeBits, QFile::ReadOwner | QFile::WriteOwner);
}

void TestIniFile::writeKeepsTheMode()
{
    const QString name = makeFile("[Cal]\nWidth=5\n");
    QCOMPARE(chmod(QFile::encodeName(name).constData(), 0640), 0);
    IniFile(name).writeInteger("Cal", "Width", 7);
    struct stat status = {};
    QCOMPARE(stat(QFile::encodeName(name).constData(), &status), 0);
    // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type bits of
    // st_mode.
    QCOMPARE(status.st_mode & 07777, mode_t(0640));
}

// Root saving over a user's file must leave it the user's, or the user could no longer save.
void TestIniFile::rootKeepsTheOwnerOfTheReplacedFile()
{
    if (geteuid() != 0)
        QSKIP("only root can make a file of another user");
    const QString name = makeFile("[Cal]\nWidth=5\n");
    const QByteArray encoded = QFile::encodeName(name);
    // Gives the file an owner and group other than root.
    QCOMPARE(chown(encoded.constData(), 65534, 65534), 0);
    QCOMPARE(chmod(encoded.constData(), 0600), 0);
    IniFile(name).writeInteger("Cal", "Width", 7);
    struct stat status = {};
    QCOMPARE(stat(encoded.constData(), &status), 0);
    QCOMPARE(status.st_uid, uid_t(65534));
    QCOMPARE(status.st_gid, gid_t(65534));
    QCOMPARE(status.st_mode & 07777, mode_t(0600));
    QCOMPARE(contents(name), QByteArray("[Cal]\nWidth=7\n"));
}

void TestIniFile::nothingStaysOpen()
{
    // Each open descriptor of the process appears as an entry in /proc/self/fd, so an unchanged
    // count means reading and writing closed what they opened.
    const auto openFiles = [] { return QDir(QStringLiteral("/proc/self/fd")).count(); };
    IniFile file(makeFile("[Cal]\nWidth=5\n"));
    const auto before = openFiles();
    file.readInteger("Cal", "Width", -1);
    file.writeInteger("Cal", "Width", 7);
    QCOMPARE(openFiles(), before);
}

void TestIniFile::refusedWriteRaisesAndKeepsTheFile_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("message");

    // The route names the setup below; a route matching none of them, such as the long name, is
    // used as the file name.
    QTest::newRow("name taken by a folder") << "folder"
                                            << "Unable to write to Kestra.ini";
    QTest::newRow("folder is a file") << "not a folder"
                                      << "Unable to write to Kestra.ini";
    // A name of 250 bytes fits, but the temporary name beside it does not, even for root.
    const QString longName = QString(246, QLatin1Char('k')) + QStringLiteral(".ini");
    QTest::newRow("no room for the temporary name") << longName << "Unable to write to " + longName;
    const QString usual = QStringLiteral("Unable to write to Kestra.ini");
    QTest::newRow("pipe") << "pipe" << usual;
    QTest::newRow("dangling link") << "dangling link" << usual;
    QTest::newRow("link into a missing folder") << "link into a missing folder" << usual;
    QTest::newRow("link to a folder") << "link to a folder" << usual;
    QTest::newRow("link loop") << "link loop" << usual;
    QTest::newRow("link to another user's file") << "link to another user's file" << usual;
}

void TestIniFile::refusedWriteRaisesAndKeepsTheFile()
{
    QFETCH(QString, route);
    QFETCH(QString, message);
    QString target = path();
    if (route == QLatin1String("folder")) {
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("Kestra.ini")));
    } else if (route == QLatin1String("not a folder")) {
        // A plain file named config, so config/Kestra.ini would need a file as its folder.
        makeFile("plain file", QStringLiteral("config"));
        target = path(QStringLiteral("config/Kestra.ini"));
    } else if (route == QLatin1String("pipe")) {
        QCOMPARE(mkfifo(QFile::encodeName(target).constData(), 0600), 0);
    } else if (route == QLatin1String("dangling link")) {
        // Root following it would create a file wherever the link points.
        QVERIFY(QFile::link(path(QStringLiteral("elsewhere.ini")), target));
    } else if (route == QLatin1String("link into a missing folder")) {
        QVERIFY(QFile::link(path(QStringLiteral("missing/elsewhere.ini")), target));
    } else if (route == QLatin1String("link to a folder")) {
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder")));
        QVERIFY(QFile::link(path(QStringLiteral("folder")), target));
    } else if (route == QLatin1String("link loop")) {
        // A link to itself, which resolving never finishes.
        QVERIFY(QFile::link(target, target));
    } else if (route == QLatin1String("link to another user's file")) {
        if (geteuid() != 0)
            QSKIP("only root can make a file of another user");
        const QString foreign = makeFile("[Cal]\nWidth=5\n", QStringLiteral("foreign.ini"));
        QCOMPARE(chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
        QVERIFY(QFile::link(foreign, target));
    } else {
        // Only the long-name row reaches this branch.
        target = makeFile("[Cal]\nWidth=5\n", route);
    }
    // The target's contents and the folder's listing are taken before the write, so the checks
    // below can show that nothing changed and no temporary file stayed.
    const QByteArray before = contents(target);
    const QStringList entriesBefore
        = QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden);

    IniFile file(target);
    QCOMPARE(writeError(file), message);
    QCOMPARE(contents(target), before);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden), entriesBefore);
}

void TestIniFile::writeFailingPartWayKeepsTheFile()
{
    const QByteArray before = "[Form]\nTop=22\n; a comment long enough to pass the limit\n";
    const QString name = makeFile(before);
    IniFile file(name);
    QString error;
    {
        // Writes past the limit fail inside this scope, so the replacement cannot be written in
        // full; the scope ends the limit before the file is read back.
        FileSizeLimit limit(16);
        error = writeError(file);
    }
    QCOMPARE(error, QStringLiteral("Unable to write to Kestra.ini"));
    QCOMPARE(contents(name), before);
    // The only entry left is Kestra.ini, so the partial temporary file was removed.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList {"Kestra.ini"});
}

void TestIniFile::permissionBitsRefuseWrites()
{
    if (geteuid() == 0)
        QSKIP("root writes whatever the permission bits say; the other refusal tests stand in");
    const QByteArray before = "[Cal]\nWidth=5\n";
    const QString name = makeFile(before);
    IniFile file(name);

    // The file's own missing write bit refuses the write, although a replacement could still be
    // made in the writable folder.
    QVERIFY(QFile::setPermissions(name, QFile::ReadOwner));
    QCOMPARE(writeError(file), QStringLiteral("Unable to write to Kestra.ini"));
    QCOMPARE(contents(name), before);

    QVERIFY(QFile::setPermissions(name, QFile::ReadOwner | QFile::WriteOwner));
    // Without write permission on the folder no temporary file can be made beside the target.
    QVERIFY(QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::ExeOwner));
    const QString error = writeError(file);
    // Permissions are restored before any QCOMPARE, so a failing check does not leave a folder the
    // test cannot remove.
    QVERIFY(QFile::setPermissions(
        m_dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QCOMPARE(error, QStringLiteral("Unable to write to Kestra.ini"));
    QCOMPARE(contents(name), before);
}

void TestIniFile::editWritesOnceAtCommit()
{
    const QByteArray before = "; kept\n[Cal]\nWidth=5\n";
    const QString name = makeFile(before);
    QFileInfo info(name);
    const auto inode = [&name] {
        struct stat status = {};
        stat(QFile::encodeName(name).constData(), &status);
        return status.st_ino;
    };
    const auto first = inode();
    {
        IniFileEdit edit {IniFile(name)};
        edit.writeInteger("Cal", "Width", 7);
        edit.writeText("Font", "Name", "Arial");
        edit.writeInteger("Cal", "Lang", 12);
        // Nothing reaches the disk before commit: neither the bytes nor the inode change.
        QCOMPARE(contents(name), before);
        QCOMPARE(inode(), first);
        edit.commit();
    }
    // The writes in their order, as three single writes would have left the file.
    QCOMPARE(contents(name), QByteArray("; kept\n[Cal]\nWidth=7\nLang=12\n[Font]\nName=Arial\n"));
    // A new inode shows the commit replaced the file rather than writing into it.
    QVERIFY(inode() != first);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList {"Kestra.ini"});
}

void TestIniFile::droppedEditLeavesTheFile()
{
    const QByteArray before = "[Cal]\nWidth=5\n";
    const QString name = makeFile(before);
    {
        IniFileEdit edit {IniFile(name)};
        // Destroyed without commit, the edit drops its writes.
        edit.writeInteger("Cal", "Width", 7);
    }
    QCOMPARE(contents(name), before);
    // The lock went with it.
    IniFile(name).writeInteger("Cal", "Width", 9);
    QCOMPARE(IniFile(name).readInteger("Cal", "Width", -1), 9);
}

void TestIniFile::editLocksTheFolder()
{
    const QString name = makeFile("[Cal]\nWidth=5\n");
    // The folder is opened only to try taking its lock from outside the edit.
    const int folder = open(QFile::encodeName(m_dir->path()).constData(), O_RDONLY | O_DIRECTORY);
    QVERIFY(folder >= 0);
    {
        IniFileEdit edit {IniFile(name)};
        // While the edit lives, an exclusive non-blocking lock on the folder fails with
        // EWOULDBLOCK, so the edit holds it; after commit the same lock is granted.
        QCOMPARE(flock(folder, LOCK_EX | LOCK_NB), -1);
        QCOMPARE(errno, EWOULDBLOCK);
        edit.commit();
        QCOMPARE(flock(folder, LOCK_EX | LOCK_NB), 0);
        flock(folder, LOCK_UN);
    }
    close(folder);
}

// Two programs saving at once: the second edit begins once the first has replaced the file, and
// keeps what it wrote.
void TestIniFile::secondEditWaitsForTheFirst()
{
    const QString name = makeFile("[Cal]\nWidth=5\n");
    int started[2];
    // The pipe tells the parent when the child's edit exists and therefore holds the lock.
    QCOMPARE(pipe(started), 0);
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        IniFileEdit edit {IniFile(name)};
        edit.writeInteger("Form", "Left", 100);
        const char ready = 1;
        [[maybe_unused]] const auto sent = ::write(started[1], &ready, 1);
        // The child keeps the lock for 300 ms, so the parent's edit has to wait for its commit.
        usleep(300 * 1000);
        edit.commit();
        // _exit ends the child without running the test framework's cleanup a second time.
        _exit(0);
    }
    char ready = 0;
    QCOMPARE(::read(started[0], &ready, 1), ssize_t(1));
    {
        // This edit can only begin after the child has replaced the file, so it works from a file
        // that already holds Left.
        IniFileEdit edit {IniFile(name)};
        edit.writeInteger("Form", "Top", 50);
        edit.commit();
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    close(started[0]);
    close(started[1]);
    const IniFile file(name);
    // Both keys present shows neither commit overwrote the other's write.
    QCOMPARE(file.readInteger("Form", "Left", -1), 100);
    QCOMPARE(file.readInteger("Form", "Top", -1), 50);
}

void TestIniFile::configurationFolder_data()
{
    QTest::addColumn<QByteArray>("xdgConfigHome");
    QTest::addColumn<QByteArray>("home");
    QTest::addColumn<QString>("accountHome");
    QTest::addColumn<QString>("expected");

    const QString account = QStringLiteral("/home/account");
    // The trailing slash of a configured folder is dropped.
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
    // A relative HOME is ignored in favour of the account's home folder.
    QTest::newRow("relative home")
        << QByteArray() << QByteArray("home") << account << "/home/account/.config";
    // A home of "/" gives "/.config", not "//.config".
    QTest::newRow("home is the root folder")
        << QByteArray() << QByteArray("/") << account << "/.config";
    // With no folder anywhere, the result is an empty text.
    QTest::newRow("no home anywhere") << QByteArray() << QByteArray() << QString() << QString();
    QTest::newRow("configured without home")
        << QByteArray("/cfg") << QByteArray() << QString() << "/cfg";
}

void TestIniFile::configurationFolder()
{
    QFETCH(QByteArray, xdgConfigHome);
    QFETCH(QByteArray, home);
    QFETCH(QString, accountHome);
    QFETCH(QString, expected);
    QCOMPARE(::configurationFolder(xdgConfigHome, home, accountHome), expected);
}

void TestIniFile::accountHomeComesFromThePasswordDatabase()
{
    const passwd *entry = getpwuid(geteuid());
    QVERIFY(entry);
    QCOMPARE(accountHomeFolder(), QFile::decodeName(entry->pw_dir));
}

void TestIniFile::settingsFileLivesInTheConfigFolder()
{
    // Both value and presence are saved, because a variable set to empty is not the same as one
    // unset, and the test restores whichever it found.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    const bool wasSet = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", m_dir->path().toUtf8());
    const QString configured = settingsFilePath();
    qunsetenv("XDG_CONFIG_HOME");
    const QString fallback = settingsFilePath();
    if (wasSet)
        qputenv("XDG_CONFIG_HOME", saved);

    QCOMPARE(configured, path());
    // QDir::homePath follows HOME, the same source the helper uses when nothing is configured.
    QCOMPARE(fallback, QDir::homePath() + QStringLiteral("/.config/Kestra.ini"));
}

// Without any configuration folder the settings file is the file name alone, which must not
// become a file in whatever folder the program was started from.
void TestIniFile::relativePathNamesNoFile()
{
    const QString saved = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));
    makeFile("[Cal]\nWidth=5\n");
    IniFile file(QStringLiteral("Kestra.ini"));
    const std::int32_t width = file.readInteger("Cal", "Width", -1);
    const QString error = writeError(file);
    QVERIFY(QDir::setCurrent(saved));
    QCOMPARE(width, -1);
    QCOMPARE(error, QStringLiteral("Unable to write to Kestra.ini"));
    // The file in the working folder is left as it was.
    QCOMPARE(contents(path()), QByteArray("[Cal]\nWidth=5\n"));
}

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
