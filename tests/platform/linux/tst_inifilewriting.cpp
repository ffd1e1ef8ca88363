/*
 * Checks how IniFile and IniFileEdit write settings: where a value, key or section goes, how the
 * file's line breaks and encoding are kept, and what happens to links, modes, owners and failing
 * saves. A write leaves the file's other bytes as they were. A missing key goes after the last key
 * of its section, and a missing section goes at the end. All lines take the break of the file's
 * first line. A save through a symbolic link replaces the link's target, keeping its mode and, for
 * root, its owner. Each refused or failing save tested here raises KestraError naming the file,
 * and leaves the file and its folder as they were, with no temporary file behind.
 */
#include "inifilefixture.h"

#include "platform/filesizelimit.h"

#include <QDir>
#include <QStringEncoder>

#include <limits>
#include <sys/stat.h>
#include <unistd.h>

class TestIniFileWriting : public IniFileFixture
{
    Q_OBJECT

private Q_SLOTS:
    void write_data();
    void write();
    void writtenBackInItsOwnEncoding_data();
    void writtenBackInItsOwnEncoding();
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
};

void TestIniFileWriting::write_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("after");

    // Only the value changes: the blanks before the key and around the equals sign stay, while
    // those after the old value go.
    QTest::newRow("value replaced in place")
        << QByteArray("; Kestra\n[Cal]\n  Width = 5  \nOther=x\n") << QByteArray("Cal")
        << QByteArray("Width") << QByteArray("7")
        << QByteArray("; Kestra\n[Cal]\n  Width = 7\nOther=x\n");
    // Only the first of two equal keys is written.
    QTest::newRow("first of two keys")
        << QByteArray("[Cal]\nWidth=1\nWidth=2\n") << QByteArray("Cal") << QByteArray("Width")
        << QByteArray("7") << QByteArray("[Cal]\nWidth=7\nWidth=2\n");
    // The file's own spelling of section and key names is kept.
    QTest::newRow("names without case")
        << QByteArray("[CAL]\nwidth=1\n") << QByteArray("Cal") << QByteArray("Width")
        << QByteArray("7") << QByteArray("[CAL]\nwidth=7\n");
    // The new key follows Height, the section's last key, so the comment and the blank line stay
    // between it and Form.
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
    // A final line without a break gets one before the new line.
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
    // Every break in the file, old or new, becomes the first line's kind, so Top's CRLF turns into
    // LF.
    QTest::newRow("first line break decides")
        << QByteArray("[Form]\nTop=2\r\n") << QByteArray("Cal") << QByteArray("Width")
        << QByteArray("7") << QByteArray("[Form]\nTop=2\n[Cal]\nWidth=7\n");
    QTest::newRow("CR only value replaced")
        << QByteArray("; my note\r[Cal]\rWidth=249\rLang=0\r") << QByteArray("Cal")
        << QByteArray("Width") << QByteArray("7")
        << QByteArray("; my note\r[Cal]\rWidth=7\rLang=0\r");
    QTest::newRow("CR only key added")
        << QByteArray("; my note\r[Cal]\rWidth=249\r[Form]\rTop=2\r") << QByteArray("Cal")
        << QByteArray("Lang") << QByteArray("12")
        << QByteArray("; my note\r[Cal]\rWidth=249\rLang=12\r[Form]\rTop=2\r");
    QTest::newRow("CR only section added")
        << QByteArray("; my note\r[Cal]\rWidth=249") << QByteArray("Font") << QByteArray("Name")
        << QByteArray("Arial") << QByteArray("; my note\r[Cal]\rWidth=249\r[Font]\rName=Arial\r");
    // Lines the write did not touch are rewritten with CRLF too, including the trailing empty one.
    QTest::newRow("mixed lines take the first line's break")
        << QByteArray("; note\r\n[Form]\rTop=2\nLeft=3\r\n\n") << QByteArray("Form")
        << QByteArray("Top") << QByteArray("7")
        << QByteArray("; note\r\n[Form]\r\nTop=7\r\nLeft=3\r\n\r\n");
    // An empty file has no first break to copy and gets LF.
    QTest::newRow("empty file") << QByteArray() << QByteArray("Cal") << QByteArray("Width")
                                << QByteArray("-6") << QByteArray("[Cal]\nWidth=-6\n");
    // A key already in a later duplicate section is replaced there.
    QTest::newRow("key found in a later duplicate section")
        << QByteArray("[Cal]\nHeight=1\n[Form]\n[cal]\nWidth=5\n") << QByteArray("Cal")
        << QByteArray("Width") << QByteArray("7")
        << QByteArray("[Cal]\nHeight=1\n[Form]\n[cal]\nWidth=7\n");
    // A new key goes to the first section of that name.
    QTest::newRow("new key in the first duplicate section")
        << QByteArray("[Cal]\nHeight=1\n[Form]\n[cal]\nLang=0\n") << QByteArray("Cal")
        << QByteArray("Width") << QByteArray("7")
        << QByteArray("[Cal]\nHeight=1\nWidth=7\n[Form]\n[cal]\nLang=0\n");
    // A broken header does not count, so a proper [Cal] is added at the end.
    QTest::newRow("broken header is not the section")
        << QByteArray("[Cal\nWidth=5\n") << QByteArray("Cal") << QByteArray("Width")
        << QByteArray("7") << QByteArray("[Cal\nWidth=5\n[Cal]\nWidth=7\n");
    // The old value's quotes are not carried over.
    QTest::newRow("quoted value replaced")
        << QByteArray("[Font]\nName=\"Old\"\n") << QByteArray("Font") << QByteArray("Name")
        << QByteArray("Arial") << QByteArray("[Font]\nName=Arial\n");
    // Outer blanks are quoted on writing, since reading drops unquoted ones.
    QTest::newRow("outer blanks quoted")
        << QByteArray("[Font]\n") << QByteArray("Font") << QByteArray("Name")
        << QByteArray(" Sans ") << QByteArray("[Font]\nName=\" Sans \"\n");
    // CR and LF become one blank each, so a value cannot start a line of its own, such as a new
    // section header.
    QTest::newRow("line break in value becomes a blank")
        << QByteArray("[Font]\n") << QByteArray("Font") << QByteArray("Name")
        << QByteArray("A\r\n[Cal]") << QByteArray("[Font]\nName=A  [Cal]\n");
    // Bytes of a line that is not text stay in place. Only Width's line is rewritten, losing its
    // trailing blank, hence 23 bytes before and 22 after.
    QTest::newRow("junk kept byte for byte")
        << QByteArray("\0\xff\xfe junk\n[Cal]\nWidth=5 \n\n", 23) << QByteArray("Cal")
        << QByteArray("Width") << QByteArray("7")
        << QByteArray("\0\xff\xfe junk\n[Cal]\nWidth=7\n\n", 22);
}

void TestIniFileWriting::write()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, after);
    IniFile file = iniFile(makeFile(before));
    file.writeText(bytes(section), bytes(key), bytes(value));
    QCOMPARE(contents(path()), after);
}

namespace {

// Builds a UTF-16 file in the given byte order: one byte order mark followed by the text. The
// encoder is made without the flag that writes a mark, so a second mark appears only if the text
// itself starts with one.
QByteArray utf16(const QString &text, QStringConverter::Encoding encoding)
{
    QStringEncoder encoder(encoding);
    const QByteArray mark = encoding == QStringConverter::Utf16BE ? "\xFE\xFF" : "\xFF\xFE";
    return mark + QByteArray(encoder(text));
}

} // namespace

void TestIniFileWriting::writtenBackInItsOwnEncoding_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");

    const QString text = QStringLiteral("; \u00FCn\u00EFcode\r\n[Cal]\r\nWidth=5\r\n");
    const QString written
        = QStringLiteral("; \u00FCn\u00EFcode\r\n[Cal]\r\nWidth=7\r\nLang=12\r\n");
    // Width changes in place and Lang follows it, both in the file's own encoding and with CRLF
    // breaks.
    for (const auto encoding : {QStringConverter::Utf16LE, QStringConverter::Utf16BE}) {
        const char *name
            = encoding == QStringConverter::Utf16LE ? "UTF-16 little-endian" : "UTF-16 big-endian";
        QTest::newRow(name) << utf16(text, encoding) << utf16(written, encoding);
    }
    // A second mark is a character of the text, kept as it is.
    const QString mark(QChar(0xFEFF));
    QTest::newRow("UTF-16 with a second mark") << utf16(mark + text, QStringConverter::Utf16BE)
                                               << utf16(mark + written, QStringConverter::Utf16BE);
    // What cannot be read as text is never rewritten.
    const QByteArray little = utf16(text, QStringConverter::Utf16LE);
    // A file that cannot be decoded is refused and kept as it was.
    QTest::newRow("UTF-16 with an odd byte") << little + 'x' << QByteArray();
    // Bytes 00 D8, read little-endian, are a high surrogate with no low surrogate after it.
    QTest::newRow("UTF-16 with a lone surrogate")
        << little + QByteArray("\0\xD8", 2) << QByteArray();
    // FF FE 00 00 and 00 00 FE FF mark UTF-32 in the two byte orders, and both are refused.
    QTest::newRow("UTF-32 little-endian")
        << QByteArray("\xFF\xFE\0\0[\0\0\0C\0\0\0]\0\0\0", 16) << QByteArray();
    QTest::newRow("UTF-32 big-endian")
        << QByteArray("\0\0\xFE\xFF\0\0\0[\0\0\0C\0\0\0]", 16) << QByteArray();
}

void TestIniFileWriting::writtenBackInItsOwnEncoding()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    const QString name = makeFile(before);
    QString error;
    try {
        IniFileEdit edit(iniFile(name));
        edit.writeInteger("Cal", "Width", 7);
        edit.writeInteger("Cal", "Lang", 12);
        edit.commit();
    } catch (const KestraError &refused) {
        error = QString::fromStdString(refused.what());
    }
    // An empty expected result stands for a refusal: the message names the file and the bytes stay
    // untouched.
    QCOMPARE(error, after.isEmpty() ? QStringLiteral("Unable to write to Kestra.ini") : QString());
    QCOMPARE(contents(name), after.isEmpty() ? before : after);
}

void TestIniFileWriting::writtenValuesReadBack_data()
{
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("face name") << QByteArray("Liberation Sans");
    QTest::newRow("outer blanks") << QByteArray("  Sans\t");
    // The text carries its own pair of quotes, which reading would strip, so the writer must keep
    // them intact.
    QTest::newRow("quoted") << QByteArray("\"Sans\"");
    QTest::newRow("lone quote") << QByteArray("\"");
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("UTF-8") << QByteArray("D\xC3\xA9j\xC3\xA0 Vu");
}

void TestIniFileWriting::writtenValuesReadBack()
{
    QFETCH(QByteArray, text);
    IniFile file = iniFile(makeFile("[Font]\nName=Old\n"));
    file.writeText("Font", "Name", bytes(text));
    // Each text must come back exactly as written, outer blanks, quotes and all.
    QCOMPARE(file.readText("Font", "Name", "Error"), bytes(text));

    // The smallest 32-bit value and a negative one must read back unchanged, in a section that did
    // not exist before.
    file.writeInteger("Color", "Back", std::numeric_limits<std::int32_t>::min());
    file.writeInteger("Color", "Cal", -6);
    QCOMPARE(file.readInteger("Color", "Back", 0), std::numeric_limits<std::int32_t>::min());
    QCOMPARE(file.readInteger("Color", "Cal", 0), -6);
}

void TestIniFileWriting::writeCreatesFileAndFolder()
{
    // Both the config and kestra folders are missing at first.
    const QString name = path(QStringLiteral("config/kestra/Kestra.ini"));
    IniFile file = iniFile(name);
    file.writeInteger("Cal", "Width", 249);
    QCOMPARE(contents(name), QByteArray("[Cal]\nWidth=249\n"));
}

// Settings files kept elsewhere and linked into the config folder stay linked.
void TestIniFileWriting::writeKeepsLinkAndPermissions()
{
    const QString target = makeFile("[Cal]\nWidth=5\n", QStringLiteral("dotfiles.ini"));
    QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner));
    QVERIFY(QFile::link(target, path()));
    IniFile file = iniFile(path());
    file.writeInteger("Cal", "Width", 7);
    // The link is still a link to the same target, so the save went to the target and not over the
    // link.
    QCOMPARE(QFileInfo(path()).symLinkTarget(), target);
    QCOMPARE(contents(target), QByteArray("[Cal]\nWidth=7\n"));
    // The bits for the current user are left out, as they depend on who runs the test rather than
    // on the file's mode.
    const QFile::Permissions modeBits(0x7000 | 0x0070 | 0x0007); // owner, group, others
    QCOMPARE(QFileInfo(target).permissions() & modeBits, QFile::ReadOwner | QFile::WriteOwner);
}

void TestIniFileWriting::writeKeepsTheMode()
{
    const QString name = makeFile("[Cal]\nWidth=5\n");
    QCOMPARE(chmod(QFile::encodeName(name).constData(), 0640), 0);
    iniFile(name).writeInteger("Cal", "Width", 7);
    struct stat status = {};
    QCOMPARE(stat(QFile::encodeName(name).constData(), &status), 0);
    // Masking with 07777 keeps the setuid, setgid and sticky bits in the comparison along with the
    // permission bits.
    QCOMPARE(status.st_mode & 07777, mode_t(0640));
}

// Root saving over a user's file must leave it the user's, or the user could no longer save.
void TestIniFileWriting::rootKeepsTheOwnerOfTheReplacedFile()
{
    if (geteuid() != 0)
        QSKIP("only root can make a file of another user");
    const QString name = makeFile("[Cal]\nWidth=5\n");
    const QByteArray encoded = QFile::encodeName(name);
    // The file is handed to another user and group before root saves over it.
    QCOMPARE(chown(encoded.constData(), 65534, 65534), 0);
    QCOMPARE(chmod(encoded.constData(), 0600), 0);
    iniFile(name).writeInteger("Cal", "Width", 7);
    struct stat status = {};
    QCOMPARE(stat(encoded.constData(), &status), 0);
    QCOMPARE(status.st_uid, uid_t(65534));
    QCOMPARE(status.st_gid, gid_t(65534));
    // Mode, owner and content all come out as they would for a file rewritten in place.
    QCOMPARE(status.st_mode & 07777, mode_t(0600));
    QCOMPARE(contents(name), QByteArray("[Cal]\nWidth=7\n"));
}

void TestIniFileWriting::nothingStaysOpen()
{
    // /proc/self/fd lists the process's open descriptors, counted the same way before and after.
    const auto openFiles = [] { return QDir(QStringLiteral("/proc/self/fd")).count(); };
    IniFile file = iniFile(makeFile("[Cal]\nWidth=5\n"));
    const auto before = openFiles();
    // Both a read and a write must close whatever they open.
    file.readInteger("Cal", "Width", -1);
    file.writeInteger("Cal", "Width", 7);
    QCOMPARE(openFiles(), before);
}

void TestIniFileWriting::refusedWriteRaisesAndKeepsTheFile_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("message");

    QTest::newRow("name taken by a folder") << "folder"
                                            << "Unable to write to Kestra.ini";
    QTest::newRow("folder is a file") << "not a folder"
                                      << "Unable to write to Kestra.ini";
    // A name of 250 bytes fits, but the temporary name beside it does not, even for root.
    const QString longName = QString(246, QLatin1Char('k')) + QStringLiteral(".ini");
    // The message names the file, here the long one.
    QTest::newRow("no room for the temporary name") << longName << "Unable to write to " + longName;
    const QString usual = QStringLiteral("Unable to write to Kestra.ini");
    QTest::newRow("pipe") << "pipe" << usual;
    QTest::newRow("dangling link") << "dangling link" << usual;
    QTest::newRow("link into a missing folder") << "link into a missing folder" << usual;
    QTest::newRow("link to a folder") << "link to a folder" << usual;
    QTest::newRow("link loop") << "link loop" << usual;
    QTest::newRow("link to another user's file") << "link to another user's file" << usual;
}

void TestIniFileWriting::refusedWriteRaisesAndKeepsTheFile()
{
    QFETCH(QString, route);
    QFETCH(QString, message);
    QString target = path();
    // Each route builds a different obstacle at the settings path before the write.
    if (route == QLatin1String("folder")) {
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("Kestra.ini")));
    } else if (route == QLatin1String("not a folder")) {
        // config is a plain file, so Kestra.ini cannot be made under it.
        makeFile("plain file", QStringLiteral("config"));
        target = path(QStringLiteral("config/Kestra.ini"));
    } else if (route == QLatin1String("pipe")) {
        // A named pipe stands at the settings path.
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
        // The link points at itself.
        QVERIFY(QFile::link(target, target));
    } else if (route == QLatin1String("link to another user's file")) {
        if (geteuid() != 0)
            QSKIP("only root can make a file of another user");
        const QString foreign = makeFile("[Cal]\nWidth=5\n", QStringLiteral("foreign.ini"));
        QCOMPARE(chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
        QVERIFY(QFile::link(foreign, target));
    } else {
        // Any other route is a file name; the long-name row takes this branch.
        target = makeFile("[Cal]\nWidth=5\n", route);
    }
    const QByteArray before = contents(target);
    // The listing includes hidden entries, so a temporary file left behind would show.
    const QStringList entriesBefore
        = QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden);

    IniFile file = iniFile(target);
    // The message names only the last element of the path, even for config/Kestra.ini.
    QCOMPARE(writeError(file), message);
    QCOMPARE(contents(target), before);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden), entriesBefore);
}

void TestIniFileWriting::writeFailingPartWayKeepsTheFile()
{
    // The old content is longer than the 16-byte limit, so rewriting it must fail part way
    // through.
    const QByteArray before = "[Form]\nTop=22\n; a comment long enough to pass the limit\n";
    const QString name = makeFile(before);
    IniFile file = iniFile(name);
    QString error;
    {
        // The limit object lives only in this block, so the checks below run without it.
        FileSizeLimit limit(16);
        error = writeError(file);
    }
    QCOMPARE(error, QStringLiteral("Unable to write to Kestra.ini"));
    QCOMPARE(contents(name), before);
    // The half-written temporary file is gone, not left beside the settings file.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList {"Kestra.ini"});
}

void TestIniFileWriting::permissionBitsRefuseWrites()
{
    if (geteuid() == 0)
        QSKIP("root writes whatever the permission bits say; the other refusal tests stand in");
    const QByteArray before = "[Cal]\nWidth=5\n";
    const QString name = makeFile(before);
    IniFile file = iniFile(name);

    // Read-only for the owner, the save is refused, though the writable folder would still allow a
    // new file to replace this one.
    QVERIFY(QFile::setPermissions(name, QFile::ReadOwner));
    QCOMPARE(writeError(file), QStringLiteral("Unable to write to Kestra.ini"));
    QCOMPARE(contents(name), before);

    QVERIFY(QFile::setPermissions(name, QFile::ReadOwner | QFile::WriteOwner));
    // Without write permission on the folder, no file can be created or renamed there, so the save
    // fails.
    QVERIFY(QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::ExeOwner));
    const QString error = writeError(file);
    // Write permission comes back before the comparison, so the temporary folder can still be
    // removed if the comparison fails.
    QVERIFY(QFile::setPermissions(
        m_dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QCOMPARE(error, QStringLiteral("Unable to write to Kestra.ini"));
    QCOMPARE(contents(name), before);
}

QTEST_GUILESS_MAIN(TestIniFileWriting)
#include "tst_inifilewriting.moc"
