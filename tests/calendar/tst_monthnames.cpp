/*
 * Checks the month-name table through MonthNames, which returns a numbered entry's stored bytes as
 * a std::string, and monthCaption, which returns the same entry as a QString. Entries run from 1
 * to 60 in blocks of twelve: English, Spanish, German, French and Italian. Every number outside
 * that range must give an empty string from both. Four entries hold non-ASCII bytes, and
 * fromCodePage437 is checked on its own with a few single bytes.
 */
#include "calendar/monthnames.h"

#include <QTest>

#include <climits>

using namespace Qt::StringLiterals;

namespace {
// Turns the std::string result into a QByteArray so it can be compared with raw expected bytes,
// including bytes above 0x7F.
QByteArray bytes(const std::string &text)
{
    return QByteArray::fromStdString(text);
}
} // namespace

class TestMonthNames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storesTheBytes_data();
    void storesTheBytes();
    void givesNothingOutsideTheTable_data();
    void givesNothingOutsideTheTable();
    void everyOtherNameIsAscii();
    void decodesCodePage437();
};

void TestMonthNames::storesTheBytes_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("caption");

    QTest::newRow("English January") << 1 << QByteArray("January") << "January";
    QTest::newRow("English December") << 12 << QByteArray("December") << "December";
    QTest::newRow("Spanish January") << 13 << QByteArray("Enero") << "Enero";
    QTest::newRow("Spanish September") << 21 << QByteArray("Sepiembre") << "Sepiembre";
    // The stored bytes of accented names are given in hex because they are not ASCII; the caption
    // column holds the Unicode text the test expects for them.
    QTest::newRow("German March") << 27 << QByteArray::fromHex("4D84727A") << u"M\u00E4rz"_s;
    QTest::newRow("German December") << 36 << QByteArray("Dezember") << "Dezember";
    QTest::newRow("French January") << 37 << QByteArray("Janvier") << "Janvier";
    QTest::newRow("French February")
        << 38 << QByteArray::fromHex("46827672696572") << u"F\u00E9vrier"_s;
    QTest::newRow("French August") << 44 << QByteArray::fromHex("416F9674") << u"Ao\u00FBt"_s;
    QTest::newRow("French December")
        << 48 << QByteArray::fromHex("448263656D627265") << u"D\u00E9cembre"_s;
    QTest::newRow("Italian January") << 49 << QByteArray("Gennaio") << "Gennaio";
    QTest::newRow("Italian December") << 60 << QByteArray("Dicembre") << "Dicembre";
}

void TestMonthNames::storesTheBytes()
{
    QFETCH(int, entry);
    QFETCH(QByteArray, stored);
    QFETCH(QString, caption);

    QCOMPARE(bytes(MonthNames(entry)), stored);
    QCOMPARE(monthCaption(entry), caption);
}

void TestMonthNames::givesNothingOutsideTheTable_data()
{
    QTest::addColumn<int>("entry");

    QTest::newRow("0") << 0;
    QTest::newRow("61") << 61;
    QTest::newRow("-1") << -1;
    QTest::newRow("largest offset") << 255 + 12;
    QTest::newRow("INT_MIN") << INT_MIN;
    QTest::newRow("INT_MAX") << INT_MAX;
}

void TestMonthNames::givesNothingOutsideTheTable()
{
    QFETCH(int, entry);

    QCOMPARE(MonthNames(entry), std::string());
    QCOMPARE(monthCaption(entry), QString());
}

void TestMonthNames::everyOtherNameIsAscii()
{
    const QList<int> withAccent = {27, 38, 44, 48};
    // Every entry from 1 to MonthNamesCount must be non-empty, and only the four entries in
    // withAccent may hold a byte that is not positive; every other name must be plain ASCII.
    for (int entry = 1; entry <= MonthNamesCount; ++entry) {
        const QByteArray name = bytes(MonthNames(entry));
        QVERIFY2(!name.isEmpty(), qPrintable(QString::number(entry)));
        const bool ascii
            = std::all_of(name.cbegin(), name.cend(), [](char byte) { return byte > 0; });
        QCOMPARE(ascii, !withAccent.contains(entry));
    }
}

void TestMonthNames::decodesCodePage437()
{
    // Each byte above 0x7F must become exactly one character, and the expected U+25A0 is a
    // character outside Latin-1.
    QCOMPARE(fromCodePage437(std::string("\x80\x9B\xE1\xFE\xFF", 5)),
        u"\u00C7\u00A2\u00DF\u25A0\u00A0"_s);
    // The explicit lengths keep the embedded NUL, which must come through unchanged along with the
    // ASCII characters around it.
    QCOMPARE(fromCodePage437(std::string("A\0~", 3)), QStringView(u"A\0~", 3).toString());
}

QTEST_GUILESS_MAIN(TestMonthNames)
#include "tst_monthnames.moc"
