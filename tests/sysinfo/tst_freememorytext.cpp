/*
 * Tests FreeMemoryText, which writes free memory as megabytes cut to four characters followed by
 * "Mb Free Memory", and tests RefreshResourceGauges. One FreeMemoryText overload reads freeSpace
 * from FakeSystemResources; the other takes a byte count. The separator tests change the
 * process-wide decimal separator and restore it before comparing, because a failing QCOMPARE
 * returns at once and would otherwise leave the setting changed for later slots.
 */
#include "fakes/fakesystemresources.h"

#include "platform/regionalsettings.h"
#include "sysinfo/freememorytext.h"
#include "sysinfo/resourcegauges.h"

#include <QTest>

class TestFreeMemoryText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void text_data();
    void text();
    void integerDigitsWithAnotherSeparator();
    void separatorOfTwoBytes_data();
    void separatorOfTwoBytes();
    void gaugesInOrder();
};

void TestFreeMemoryText::text_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");

    // 23456789 / 1048576 = 22.37..., and its first four characters are "22.3".
    QTest::newRow("fraction cut") << qint64(23456789) << "22.3Mb Free Memory";
    QTest::newRow("whole") << qint64(8388608) << "8Mb Free Memory";
    // 105381888 / 1048576 = 100.5, and its first four characters "100." keep the separator.
    QTest::newRow("separator kept") << qint64(105381888) << "100.Mb Free Memory";
    QTest::newRow("four digits") << qint64(1610612736) << "1536Mb Free Memory";
    QTest::newRow("one megabyte") << qint64(1048576) << "1Mb Free Memory";
    QTest::newRow("nothing") << qint64(0) << "0Mb Free Memory";
    // 10485655142 bytes is just under 10000 MB, and the cut gives 9999 without rounding up.
    QTest::newRow("below 10000 MB") << qint64(10485655142) << "9999Mb Free Memory";
    QTest::newRow("10000 MB") << qint64(10485760000) << "10000Mb Free Memory";
    // With five or more integer digits, all of them are kept and the fraction is dropped.
    QTest::newRow("five digits") << qint64(23456) * 1048576 << "23456Mb Free Memory";
    QTest::newRow("five digits and a fraction")
        << qint64(23456) * 1048576 + 524288 << "23456Mb Free Memory";
    QTest::newRow("six digits") << qint64(123456) * 1048576 + 1 << "123456Mb Free Memory";
}

void TestFreeMemoryText::text()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, text);

    FakeSystemResources resources;
    resources.freeSpace = bytes;
    QCOMPARE(QString::fromStdString(FreeMemoryText(resources)), text);
}

void TestFreeMemoryText::integerDigitsWithAnotherSeparator()
{
    const std::string separator = decimalSeparator();
    setDecimalSeparator(",");
    const std::string large = FreeMemoryText(qint64(23456) * 1048576 + 524288);
    const std::string small = FreeMemoryText(23456789);
    setDecimalSeparator(separator);
    QCOMPARE(large, std::string("23456Mb Free Memory"));
    QCOMPARE(small, std::string("22,3Mb Free Memory"));
}

// The Arabic decimal separator of fa_IR, ar_EG and ps_AF, U+066B, is two bytes in UTF-8: four
// characters are kept, never four bytes.
void TestFreeMemoryText::separatorOfTwoBytes_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");

    // The two-byte separator makes "100٫" four characters in five bytes; the cut counts
    // characters, so the separator is kept whole.
    QTest::newRow("separator kept whole") << qint64(105381888) << "100٫Mb Free Memory";
    QTest::newRow("fraction digit kept") << qint64(23456789) << "22٫3Mb Free Memory";
    QTest::newRow("one integer digit") << qint64(1572864) << "1٫5Mb Free Memory";
    QTest::newRow("five integer digits")
        << qint64(23456) * 1048576 + 524288 << "23456Mb Free Memory";
}

void TestFreeMemoryText::separatorOfTwoBytes()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, text);

    const std::string separator = decimalSeparator();
    setDecimalSeparator("٫");
    const std::string shown = FreeMemoryText(bytes);
    setDecimalSeparator(separator);
    QCOMPARE(QString::fromStdString(shown), text);
}

void TestFreeMemoryText::gaugesInOrder()
{
    FakeSystemResources resources;
    // The fake returns the percentages in the order they are requested, and the requests go to
    // kinds 0, 1 and 2 for system, GDI and user.
    resources.percentages = {41, 87, 63};
    const ResourceGauges gauges = RefreshResourceGauges(resources);
    QCOMPARE(gauges.system, 41);
    QCOMPARE(gauges.gdi, 87);
    QCOMPARE(gauges.user, 63);
    QCOMPARE(resources.askedKinds, (std::vector<int> {0, 1, 2}));
}

QTEST_GUILESS_MAIN(TestFreeMemoryText)
#include "tst_freememorytext.moc"
