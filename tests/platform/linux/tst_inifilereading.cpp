#include "inifilefixture.h"

#include <QRandomGenerator>

#include <limits>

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
    void oversizedFileIsLeftAlone();
};

void TestIniFileReading::readInteger_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("expected");

    const int fallback = -7;
    QTest::newRow("decimal") << QByteArray("12632256") << 12632256;
    QTest::newRow("negative") << QByteArray("-6") << -6;
    QTest::newRow("0x prefix") << QByteArray("0x10") << 16;
    QTest::newRow("0X prefix") << QByteArray("0X1f") << 31;
    QTest::newRow("dollar") << QByteArray("$10") << 16;
    QTest::newRow("negative dollar") << QByteArray("-$10") << -16;
    QTest::newRow("top bit reads negative") << QByteArray("0xFFFFFFFA") << -6;
    QTest::newRow("largest") << QByteArray("2147483647") << 2147483647;
    QTest::newRow("smallest") << QByteArray("-2147483648") << std::numeric_limits<int>::min();
    QTest::newRow("beyond 32 bits") << QByteArray("2147483648") << fallback;
    QTest::newRow("letter after digits") << QByteArray("12a") << fallback;
    QTest::newRow("0x alone") << QByteArray("0x") << fallback;
    QTest::newRow("negative 0x") << QByteArray("-0x10") << fallback;
    QTest::newRow("nine hex digits") << QByteArray("$100000000") << fallback;
    QTest::newRow("empty") << QByteArray("") << fallback;
    QTest::newRow("blanks around") << QByteArray("  42\t ") << 42;
    QTest::newRow("blank inside") << QByteArray("4 2") << fallback;
    QTest::newRow("quoted") << QByteArray("\"42\"") << 42;
    QTest::newRow("NUL after digits") << QByteArray("42\0", 3) << fallback;
}

void TestIniFileReading::readInteger()
{
    QFETCH(QByteArray, value);
    QFETCH(int, expected);
    IniFile file = iniFile(makeFile("[Cal]\nWidth=" + value + "\nHeight=1\n"));
    QCOMPARE(file.readInteger("Cal", "Width", -7), expected);
}

void TestIniFileReading::readText_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray fallback("Error");
    QTest::newRow("plain") << QByteArray("[Font]\nName=Arial\n") << QByteArray("Arial");
    QTest::newRow("names without case")
        << QByteArray("[fONT]\nnAME=Arial\n") << QByteArray("Arial");
    QTest::newRow("blanks around names and value")
        << QByteArray("  [ Font ]  \n\t Name \t=  Liberation Sans \t\n")
        << QByteArray("Liberation Sans");
    QTest::newRow("quotes dropped")
        << QByteArray("[Font]\nName=\" Arial \"\n") << QByteArray(" Arial ");
    QTest::newRow("lone quote kept")
        << QByteArray("[Font]\nName=\"Arial\n") << QByteArray("\"Arial");
    QTest::newRow("equals in value") << QByteArray("[Font]\nName=a=b\n") << QByteArray("a=b");
    QTest::newRow("empty value is not missing") << QByteArray("[Font]\nName=\n") << QByteArray("");
    QTest::newRow("CRLF") << QByteArray("[Font]\r\nName=Arial\r\n") << QByteArray("Arial");
    QTest::newRow("CR only") << QByteArray("; my note\r[Font]\rName=Arial\rSize=8\r")
                             << QByteArray("Arial");
    QTest::newRow("CR only, no final line break")
        << QByteArray("[Font]\rName=Arial") << QByteArray("Arial");
    QTest::newRow("lone CR among LF lines")
        << QByteArray("[Cal]\nName=X\r[Font]\nName=Arial\n") << QByteArray("Arial");
    QTest::newRow("CR ends the value") << QByteArray("[Font]\nName=Ari\ral\n") << QByteArray("Ari");
    QTest::newRow("empty lines of every ending")
        << QByteArray("[Font]\r\r\n\n\rName=Arial\r\r\n") << QByteArray("Arial");
    QTest::newRow("CR at the very end")
        << QByteArray("[Font]\nName=Arial\r") << QByteArray("Arial");
    QTest::newRow("no final line break") << QByteArray("[Font]\nName=Arial") << QByteArray("Arial");
    QTest::newRow("first of two keys") << QByteArray("[Font]\nName=A\nname=B\n") << QByteArray("A");
    QTest::newRow("duplicate sections are one")
        << QByteArray("[Font]\nSize=8\n[Cal]\nName=X\n[FONT]\nName=B\n") << QByteArray("B");
    QTest::newRow("key of another section") << QByteArray("[Cal]\nName=X\n") << fallback;
    QTest::newRow("key before any section") << QByteArray("Name=X\n[Font]\n") << fallback;
    QTest::newRow("comment") << QByteArray("[Font]\n;Name=X\n# Name=Y\n") << fallback;
    QTest::newRow("line without equals") << QByteArray("[Font]\nName\n") << fallback;
    QTest::newRow("header without bracket") << QByteArray("[Font\nName=X\n") << fallback;
    QTest::newRow("keys below a broken header")
        << QByteArray("[Font]\n[Broken\nName=X\n") << fallback;
    QTest::newRow("text after the bracket")
        << QByteArray("[Font] old\nName=Arial\n") << QByteArray("Arial");
    QTest::newRow("empty key name")
        << QByteArray("[Font]\n=X\nName=Arial\n") << QByteArray("Arial");
    QTest::newRow("byte order mark")
        << QByteArray("\xEF\xBB\xBF[Font]\nName=Arial\n") << QByteArray("Arial");
    QTest::newRow("bytes outside ASCII kept")
        << QByteArray("[Font]\nName=M\x84rz \xC3\xA9\n") << QByteArray("M\x84rz \xC3\xA9");
    QTest::newRow("NUL in value") << QByteArray("[Font]\nName=A\0B\n", 15) << QByteArray("A\0B", 3);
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
    IniFile file = iniFile(makeFile("[Font]\nName=" + QByteArray(300, 'x') + "\n"));
    QCOMPARE(file.readText("Font", "Name", "Error"), std::string(255, 'x'));
}

void TestIniFileReading::missingFileGivesDefaults()
{
    IniFile file = iniFile(path());
    QCOMPARE(file.readText("Font", "Name", "Error"), std::string("Error"));
    QCOMPARE(file.readInteger("Cal", "Width", -1), -1);
    QVERIFY(!QFile::exists(path()));
}

void TestIniFileReading::untrustedContentGivesDefaults_data()
{
    QTest::addColumn<QByteArray>("content");

    QRandomGenerator random(20240611);
    QByteArray noise(64 * 1024, '\0');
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

void TestIniFileReading::untrustedContentGivesDefaults()
{
    QFETCH(QByteArray, content);
    IniFile file = iniFile(makeFile(content));
    QCOMPARE(file.readInteger("Cal", "Width", -1), -1);
    QCOMPARE(file.readText("Form", "Name", "Error"), std::string("Error"));

    file.writeInteger("Cal", "Width", 249);
    // Every byte but the line breaks is kept in its place; the line breaks become one kind.
    const auto withoutLineBreaks = [](QByteArray text) {
        return text.replace('\r', QByteArray()).replace('\n', QByteArray());
    };
    const QByteArray written = contents(path());
    QVERIFY(withoutLineBreaks(written).startsWith(withoutLineBreaks(content)));
    const int crlf = written.count("\r\n");
    QVERIFY((crlf == written.count('\r') && crlf == written.count('\n')) || written.count('\r') == 0
        || written.count('\n') == 0);
    QCOMPARE(file.readInteger("Cal", "Width", -1), 249);
}

void TestIniFileReading::oversizedFileIsLeftAlone()
{
    const QString name = makeFile("[Cal]\nWidth=5\n");
    QVERIFY(QFile::resize(name, qint64(65) * 1024 * 1024)); // sparse, costs no disk
    IniFile file = iniFile(name);
    QCOMPARE(file.readInteger("Cal", "Width", -1), -1);
    QCOMPARE(writeError(file), QStringLiteral("Unable to write to Kestra.ini"));
    QCOMPARE(QFileInfo(name).size(), qint64(65) * 1024 * 1024);
}

QTEST_GUILESS_MAIN(TestIniFileReading)
#include "tst_inifilereading.moc"
