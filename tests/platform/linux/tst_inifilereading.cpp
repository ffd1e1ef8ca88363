/*
 * Checks how IniFile reads integers and text from a settings file, and how it deals with content
 * that is malformed, random or too large. Each row writes its bytes with makeFile and reads
 * through a fresh IniFile, so rows share nothing. Reading never creates the file, and content it
 * cannot use yields the caller's default rather than an error. The last tests tie reading to
 * writing. A write after reading unusable content must keep every other byte. A file over
 * FileStore::MaximumSize is neither read nor replaced, and no write may push a file over that
 * size.
 */
#include "inifilefixture.h"

#include "platform/filestore.h"

#include <QRandomGenerator>

#include <limits>
#include <tuple>

#include <sys/stat.h>

class TestIniFileReading : public IniFileFixture
{
    Q_OBJECT

private Q_SLOTS:
    void readInteger_data();
    void readInteger();
    void readText_data();
    void readText();
    void readTextIsCutToAShortString();
    void missingFileGivesDefaults();
    void untrustedContentGivesDefaults_data();
    void untrustedContentGivesDefaults();
    void oversizedFileIsLeftAlone_data();
    void oversizedFileIsLeftAlone();
};

void TestIniFileReading::readInteger_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("expected");

    const int fallback = -7;
    QTest::newRow("decimal") << QByteArray("12632256") << 12632256;
    QTest::newRow("negative") << QByteArray("-6") << -6;
    // Both the 0x and the $ prefix mark hexadecimal.
    QTest::newRow("0x prefix") << QByteArray("0x10") << 16;
    QTest::newRow("0X prefix") << QByteArray("0X1f") << 31;
    QTest::newRow("dollar") << QByteArray("$10") << 16;
    QTest::newRow("negative dollar") << QByteArray("-$10") << -16;
    // Up to eight hexadecimal digits are taken as a 32-bit pattern, so 0xFFFFFFFA, that is
    // 4294967290, wraps to 4294967290 - 4294967296 = -6.
    QTest::newRow("top bit reads negative") << QByteArray("0xFFFFFFFA") << -6;
    QTest::newRow("largest") << QByteArray("2147483647") << 2147483647;
    QTest::newRow("smallest") << QByteArray("-2147483648") << std::numeric_limits<int>::min();
    // Decimal gets no such wrap: one past 2147483647 gives the default.
    QTest::newRow("beyond 32 bits") << QByteArray("2147483648") << fallback;
    QTest::newRow("letter after digits") << QByteArray("12a") << fallback;
    QTest::newRow("0x alone") << QByteArray("0x") << fallback;
    // A minus sign goes with the $ form but not with 0x.
    QTest::newRow("negative 0x") << QByteArray("-0x10") << fallback;
    QTest::newRow("nine hex digits") << QByteArray("$100000000") << fallback;
    QTest::newRow("empty") << QByteArray("") << fallback;
    // Blanks around the value are dropped, but a blank inside it makes it no number.
    QTest::newRow("blanks around") << QByteArray("  42\t ") << 42;
    QTest::newRow("blank inside") << QByteArray("4 2") << fallback;
    QTest::newRow("quoted") << QByteArray("\"42\"") << 42;
    // The NUL is part of the value, so 42 followed by it is not a number, although readText keeps
    // NUL bytes.
    QTest::newRow("NUL after digits") << QByteArray("42\0", 3) << fallback;
}

void TestIniFileReading::readInteger()
{
    QFETCH(QByteArray, value);
    QFETCH(int, expected);
    // Height follows so that Width's value ends at a line break, not at the end of the file.
    IniFile file = iniFile(makeFile("[Cal]\nWidth=" + value + "\nHeight=1\n"));
    QCOMPARE(file.readInteger("Cal", "Width", -7), expected);
}

void TestIniFileReading::readText_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray fallback("Error");
    QTest::newRow("plain") << QByteArray("[Font]\nName=Arial\n") << QByteArray("Arial");
    // Section and key names match without regard to case.
    QTest::newRow("names without case")
        << QByteArray("[fONT]\nnAME=Arial\n") << QByteArray("Arial");
    QTest::newRow("blanks around names and value")
        << QByteArray("  [ Font ]  \n\t Name \t=  Liberation Sans \t\n")
        << QByteArray("Liberation Sans");
    // Only a matching pair of quotes is removed, and blanks inside the quotes survive the
    // trimming.
    QTest::newRow("quotes dropped")
        << QByteArray("[Font]\nName=\" Arial \"\n") << QByteArray(" Arial ");
    QTest::newRow("lone quote kept")
        << QByteArray("[Font]\nName=\"Arial\n") << QByteArray("\"Arial");
    // The value starts after the first equals sign.
    QTest::newRow("equals in value") << QByteArray("[Font]\nName=a=b\n") << QByteArray("a=b");
    QTest::newRow("empty value is not missing") << QByteArray("[Font]\nName=\n") << QByteArray("");
    QTest::newRow("CRLF") << QByteArray("[Font]\r\nName=Arial\r\n") << QByteArray("Arial");
    // CR, LF and CRLF each end a line, alone or mixed in one file.
    QTest::newRow("CR only") << QByteArray("; my note\r[Font]\rName=Arial\rSize=8\r")
                             << QByteArray("Arial");
    QTest::newRow("CR only, no final line break")
        << QByteArray("[Font]\rName=Arial") << QByteArray("Arial");
    QTest::newRow("lone CR among LF lines")
        << QByteArray("[Cal]\nName=X\r[Font]\nName=Arial\n") << QByteArray("Arial");
    // A lone CR inside a value ends it, so "al" becomes a line of its own.
    QTest::newRow("CR ends the value") << QByteArray("[Font]\nName=Ari\ral\n") << QByteArray("Ari");
    QTest::newRow("empty lines of every ending")
        << QByteArray("[Font]\r\r\n\n\rName=Arial\r\r\n") << QByteArray("Arial");
    QTest::newRow("CR at the very end")
        << QByteArray("[Font]\nName=Arial\r") << QByteArray("Arial");
    QTest::newRow("no final line break") << QByteArray("[Font]\nName=Arial") << QByteArray("Arial");
    // With the key twice in one section, the first wins.
    QTest::newRow("first of two keys") << QByteArray("[Font]\nName=A\nname=B\n") << QByteArray("A");
    // Sections of the same name are joined. The first Font has no Name, so the one under [FONT]
    // further down is found.
    QTest::newRow("duplicate sections are one")
        << QByteArray("[Font]\nSize=8\n[Cal]\nName=X\n[FONT]\nName=B\n") << QByteArray("B");
    QTest::newRow("key of another section") << QByteArray("[Cal]\nName=X\n") << fallback;
    QTest::newRow("key before any section") << QByteArray("Name=X\n[Font]\n") << fallback;
    QTest::newRow("comment") << QByteArray("[Font]\n;Name=X\n# Name=Y\n") << fallback;
    QTest::newRow("line without equals") << QByteArray("[Font]\nName\n") << fallback;
    // A header without its closing bracket opens no section, and the next row shows it also ends
    // the section before it.
    QTest::newRow("header without bracket") << QByteArray("[Font\nName=X\n") << fallback;
    QTest::newRow("keys below a broken header")
        << QByteArray("[Font]\n[Broken\nName=X\n") << fallback;
    // Text after the closing bracket is ignored.
    QTest::newRow("text after the bracket")
        << QByteArray("[Font] old\nName=Arial\n") << QByteArray("Arial");
    QTest::newRow("empty key name")
        << QByteArray("[Font]\n=X\nName=Arial\n") << QByteArray("Arial");
    // A UTF-8 byte order mark is skipped; other bytes, valid UTF-8 or not, come back unchanged.
    QTest::newRow("byte order mark")
        << QByteArray("\xEF\xBB\xBF[Font]\nName=Arial\n") << QByteArray("Arial");
    QTest::newRow("bytes outside ASCII kept")
        << QByteArray("[Font]\nName=M\x84rz \xC3\xA9\n") << QByteArray("M\x84rz \xC3\xA9");
    QTest::newRow("NUL in value") << QByteArray("[Font]\nName=A\0B\n", 15) << QByteArray("A\0B", 3);
    // Built little-endian, each ASCII byte followed by a zero byte. The expected value is the last
    // character in UTF-8.
    const QByteArray utf16
        = QByteArray("[\0F\0o\0n\0t\0]\0\r\0\n\0N\0a\0m\0e\0=\0\xE9\0\r\0\n\0", 32);
    QTest::newRow("UTF-16 little-endian") << "\xFF\xFE" + utf16 << QByteArray("\xC3\xA9");
    // One zero byte in front shifts every pair into big-endian order, and chopped(1) drops the
    // trailing zero that would be left over.
    QTest::newRow("UTF-16 big-endian")
        << QByteArray("\xFE\xFF\0", 3) + utf16.chopped(1) << QByteArray("\xC3\xA9");
    // An odd length cannot be UTF-16, so the default comes back.
    QTest::newRow("UTF-16 with an odd byte") << "\xFF\xFE" + utf16 + 'x' << fallback;
    // FF FE followed by two zero bytes marks UTF-32 little-endian, which is not read.
    QTest::newRow("UTF-32") << QByteArray("\xFF\xFE\0\0", 4) + utf16 << fallback;
}

void TestIniFileReading::readText()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, expected);
    IniFile file = iniFile(makeFile(content));
    QCOMPARE(file.readText("Font", "Name", "Error"), bytes(expected));
}

void TestIniFileReading::readTextIsCutToAShortString()
{
    // 300 bytes come back as the first 255.
    IniFile file = iniFile(makeFile("[Font]\nName=" + QByteArray(300, 'x') + "\n"));
    QCOMPARE(file.readText("Font", "Name", "Error"), std::string(255, 'x'));
}

void TestIniFileReading::missingFileGivesDefaults()
{
    IniFile file = iniFile(path());
    QCOMPARE(file.readText("Font", "Name", "Error"), std::string("Error"));
    QCOMPARE(file.readInteger("Cal", "Width", -1), -1);
    // Reading a missing file leaves it missing.
    QVERIFY(!QFile::exists(path()));
}

void TestIniFileReading::untrustedContentGivesDefaults_data()
{
    QTest::addColumn<QByteArray>("content");

    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    QRandomGenerator random(20240611);
    QByteArray noise(64 * 1024, '\0');
    // fillRange counts 32-bit words, hence a quarter of the byte size.
    random.fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
    QTest::newRow("random bytes") << noise;
    QTest::newRow("NUL bytes") << QByteArray(4096, '\0');
    QTest::newRow("empty") << QByteArray();
    // As large as a settings file may be, with room for the key the test writes.
    const qsizetype largest = qsizetype(FileStore::MaximumSize) - 64;
    QTest::newRow("the largest file in one line") << QByteArray(largest, 'W');
    QByteArray lines;
    // Each line is close to a match, yet none is one. Name sits under Font, not Form; [Cal lacks
    // its bracket, so Width=5 has no section; the rest have empty names.
    const QByteArray nearMisses = "[Font]\nName=\n[Cal\nWidth=5\n=\n[]\n\r\n";
    // Only whole copies are added, so the file stays within largest.
    while (lines.size() + nearMisses.size() <= largest)
        lines += nearMisses;
    QTest::newRow("the largest file of near misses") << lines;
}

void TestIniFileReading::untrustedContentGivesDefaults()
{
    QFETCH(QByteArray, content);
    IniFile file = iniFile(makeFile(content));
    QCOMPARE(file.readInteger("Cal", "Width", -1), -1);
    QCOMPARE(file.readText("Form", "Name", "Error"), std::string("Error"));

    // The write must go through, although the content gave nothing usable.
    file.writeInteger("Cal", "Width", 249);
    // Every byte but the line breaks is kept in its place; the line breaks become one kind.
    const auto withoutLineBreaks = [](QByteArray text) {
        return text.replace('\r', QByteArray()).replace('\n', QByteArray());
    };
    const QByteArray written = contents(path());
    // With line breaks removed, the old content must be the start of the new file, every byte in
    // its order, and the new lines only come after it.
    QVERIFY(withoutLineBreaks(written).startsWith(withoutLineBreaks(content)));
    const int crlf = written.count("\r\n");
    // Either every break is a CRLF pair, or the file holds only one of CR and LF.
    QVERIFY((crlf == written.count('\r') && crlf == written.count('\n')) || written.count('\r') == 0
        || written.count('\n') == 0);
    QCOMPARE(file.readInteger("Cal", "Width", -1), 249);
}

void TestIniFileReading::oversizedFileIsLeftAlone_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("width");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<bool>("saved");

    const auto largest = qint64(FileStore::MaximumSize);
    // At exactly the largest size the file is read, and writing 7 over 5 keeps its size, so the
    // save goes through.
    QTest::newRow("the largest") << largest << 5 << QByteArray("7") << true;
    // One byte over the largest size, the file is not read and the save is refused.
    QTest::newRow("one byte more") << largest + 1 << -1 << QByteArray("7") << false;
    QTest::newRow("63 MiB") << qint64(63) * 1024 * 1024 << -1 << QByteArray("7") << false;
    // Kestra never writes what it would not read at its next start.
    QTest::newRow("a save that would pass the largest")
        << largest - 1 << 5 << QByteArray("249") << false;
}

// A sound calendar width and then nothing but line breaks: far larger than a settings file, it
// is not read and never replaced.
void TestIniFileReading::oversizedFileIsLeftAlone()
{
    QFETCH(qint64, size);
    QFETCH(int, width);
    QFETCH(QByteArray, written);
    QFETCH(bool, saved);
    QByteArray content = "[Cal]\nWidth=5\n";
    // Real bytes go at most one past the largest size; any larger size is reached by the resize
    // below.
    content += QByteArray(qMin(size, qint64(FileStore::MaximumSize) + 1) - content.size(), '\n');
    const QString name = makeFile(content);
    QVERIFY(QFile::resize(name, size)); // the rest sparse, costing no disk
    // Inode, size and modification time together show that the file was neither replaced nor
    // touched.
    const auto identity = [&name] {
        struct stat status = {};
        stat(QFile::encodeName(name).constData(), &status);
        return std::tuple(
            status.st_ino, status.st_size, status.st_mtim.tv_sec, status.st_mtim.tv_nsec);
    };
    const auto before = identity();

    IniFile file = iniFile(name);
    QCOMPARE(file.readInteger("Cal", "Width", -1), width);
    QString error;
    try {
        // The write is tried even on a file too large to read; a refusal comes as a KestraError.
        file.writeText("Cal", "Width", bytes(written));
    } catch (const KestraError &refused) {
        error = QString::fromStdString(refused.what());
    }
    QCOMPARE(error.isEmpty(), saved);
    if (saved)
        QCOMPARE(file.readInteger("Cal", "Width", -1), written.toInt());
    else
        QVERIFY(identity() == before);
}

QTEST_GUILESS_MAIN(TestIniFileReading)
#include "tst_inifilereading.moc"
