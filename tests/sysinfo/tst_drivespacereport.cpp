/*
 * Tests DriveSpaceText, DriveFreePercent, driveCaption and betAmountOfUnit against one fake
 * machine. DriveSpaceText takes a one-based drive number by reference and a unit of 0 bytes, 1
 * kilobytes or 2 megabytes. It returns free space, total space and a suffix for the drive kind,
 * and it rewrites a drive number past 26 to 3, which is drive C. DriveFreePercent requests free
 * space only when the total is positive.
 */
#include "fakes/fakedrivequeries.h"

#include "platform/numbertext.h"
#include "sysinfo/drivespacereport.h"

#include <QTest>

namespace {

// One machine with a drive of every kind:
// A empty floppy, B floppy with a disk, C and D fixed disks, E RAM disk, F CD-ROM,
// G network share of 2 TiB, H fixed disk whose total request fails, I USB stick; J to Z none.
FakeDriveQueries machine()
{
    FakeDriveQueries queries;
    // A negative deviceType leaves params unset, so the parameter request fails, and -1 in a byte
    // count is a failed answer. The lambda returns the Drive so a caller can set more fields, such
    // as cdRom.
    const auto add = [&](int index, int driveType, int deviceType, std::int64_t freeBytes,
                         std::int64_t totalBytes) -> FakeDriveQueries::Drive & {
        auto &drive = queries.drive(index);
        drive.driveType = DriveType(driveType);
        if (deviceType >= 0) {
            TDeviceParams params;
            params.deviceType = static_cast<std::uint8_t>(deviceType);
            drive.params = params;
        }
        drive.freeBytes = freeBytes;
        drive.totalBytes = totalBytes;
        return drive;
    };
    // Fake indexes are zero-based, with drive A at 0, so each drive number in the tests is one
    // higher.
    add(0, 2, 7, -1, -1);
    add(1, 2, 7, 1213952, 1457664);
    add(2, 3, 5, 52428800, 104857600);
    add(3, 3, 5, 52429312, 104857600);
    add(4, 3, -1, 1048576, 2097152);
    add(5, 4, -1, 0, 681574400).cdRom = true;
    add(6, 4, -1, 1649267441664, 2199023255552);
    add(7, 3, 5, 1048576, -1);
    add(8, 2, 5, 536870912, 1073741824);
    return queries;
}

} // namespace

class TestDriveSpaceReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reportText_data();
    void reportText();
    void freePercent_data();
    void freePercent();
    void captionAndBet();
};

void TestDriveSpaceReport::reportText_data()
{
    QTest::addColumn<int>("drive");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("currentDrive");

    QTest::newRow("bytes") << 3 << 0 << "52428800 Bytes/  104857600 Total" << 3;
    // 52428800 / 1024 = 51200 free and 104857600 / 1024 = 102400 total; the total has no space
    // before its unit.
    QTest::newRow("kilobytes") << 3 << 1 << "51200 Kb/  102400Kb Total" << 3;
    QTest::newRow("megabytes") << 3 << 2 << "50 Mb/  100Mb Total" << 3;
    // Drive D's 52429312 bytes / 1048576 = 50.00048828125 exactly, which FloatText prints in full.
    QTest::newRow("fraction of a megabyte") << 4 << 2 << "50.00048828125 Mb/  100Mb Total" << 4;
    // 1213952 / 1024 = 1185.5 free and 1457664 / 1024 = 1423 total.
    QTest::newRow("floppy in kilobytes")
        << 2 << 1 << "1185.5 Kb/  1423Kb Total is a Floppy disk " << 2;
    QTest::newRow("floppy in bytes")
        << 2 << 0 << "1213952 Bytes/  1457664 Total is a Floppy disk " << 2;
    for (int unit = 0; unit <= 2; ++unit) {
        // An empty floppy reports "Not found" with its caption in every unit, while drives 0 and
        // 26 are invalid.
        QTest::addRow("empty floppy, unit %d", unit)
            << 1 << unit << "Not found Drive A is a Floppy disk " << 1;
        QTest::addRow("no drive, unit %d", unit) << 26 << unit << " Invalid Drive " << 26;
        QTest::addRow("drive 0, unit %d", unit) << 0 << unit << " Invalid Drive " << 0;
    }
    QTest::newRow("RAM disk") << 5 << 2 << "1 Mb/  2Mb Total is a Ramdisk " << 5;
    QTest::newRow("CD-ROM") << 6 << 0 << "0 Bytes/  681574400 Total is a CD-ROM" << 6;
    QTest::newRow("network in bytes, past 32 bits")
        << 7 << 0 << "1649267441664 Bytes/  2199023255552 Total" << 7;
    // 1649267441664 / 1048576 = 1572864 and 2199023255552 / 1048576 = 2097152, which need 64-bit
    // counts.
    QTest::newRow("network in megabytes") << 7 << 2 << "1572864 Mb/  2097152Mb Total" << 7;
    // A failed total shows as the raw -1 in bytes but as 0 in kilobytes and megabytes.
    QTest::newRow("total fails, bytes") << 8 << 0 << "1048576 Bytes/  -1 Total" << 8;
    QTest::newRow("total fails, kilobytes") << 8 << 1 << "1024 Kb/  0Kb Total" << 8;
    QTest::newRow("total fails, megabytes") << 8 << 2 << "1 Mb/  0Mb Total" << 8;
    // A removable drive with device type 5 gets no kind suffix.
    QTest::newRow("removable, no suffix") << 9 << 2 << "512 Mb/  1024Mb Total" << 9;
    QTest::newRow("drive 27 reports on C") << 27 << 2 << "50 Mb/  100Mb Total" << 3;
    QTest::newRow("drive 255 reports on C") << 255 << 0 << "52428800 Bytes/  104857600 Total" << 3;
}

void TestDriveSpaceReport::reportText()
{
    QFETCH(int, drive);
    QFETCH(int, unit);
    QFETCH(QString, text);
    QFETCH(int, currentDrive);

    const FakeDriveQueries queries = machine();
    auto current = static_cast<std::uint8_t>(drive);
    QCOMPARE(
        QString::fromStdString(DriveSpaceText(queries, current, static_cast<std::uint8_t>(unit))),
        text);
    // After the call, the current drive number must read 3 whenever the number given was past 26.
    QCOMPARE(int(current), currentDrive);
}

void TestDriveSpaceReport::freePercent_data()
{
    QTest::addColumn<qint64>("freeBytes");
    QTest::addColumn<qint64>("totalBytes");
    QTest::addColumn<double>("percent");
    QTest::addColumn<int>("pie");
    QTest::addColumn<bool>("freeAsked");

    QTest::newRow("half") << qint64(52428800) << qint64(104857600) << 50.0 << 50 << true;
    QTest::newRow("nothing free") << qint64(0) << qint64(681574400) << 0.0 << 0 << true;
    QTest::newRow("all free") << qint64(200) << qint64(200) << 100.0 << 100 << true;
    // 52.5 rounds to 52 and 53.5 rounds to 54, so the pie value uses half-even rounding.
    QTest::newRow("half rounds down to even") << qint64(525) << qint64(1000) << 52.5 << 52 << true;
    QTest::newRow("half rounds up to even") << qint64(535) << qint64(1000) << 53.5 << 54 << true;
    QTest::newRow("past 32 bits") << qint64(1649267441664) << qint64(2199023255552) << 75.0 << 75
                                  << true;
    // A failed or zero total gives 0 percent without asking for free space.
    QTest::newRow("total fails") << qint64(1000) << qint64(-1) << 0.0 << 0 << false;
    QTest::newRow("total zero") << qint64(0) << qint64(0) << 0.0 << 0 << false;
}

void TestDriveSpaceReport::freePercent()
{
    QFETCH(qint64, freeBytes);
    QFETCH(qint64, totalBytes);
    QFETCH(double, percent);
    QFETCH(int, pie);
    QFETCH(bool, freeAsked);

    FakeDriveQueries queries;
    queries.drive(3).driveType = DriveType::Fixed;
    queries.drive(3).freeBytes = freeBytes;
    queries.drive(3).totalBytes = totalBytes;

    // Number 4 reaches the fake's index 3.
    const long double result = DriveFreePercent(queries, 4);
    QCOMPARE(double(result), percent);
    QCOMPARE(roundHalfEven(result), pie);
    QCOMPARE(queries.freeRequests > 0, freeAsked);
}

void TestDriveSpaceReport::captionAndBet()
{
    QCOMPARE(driveCaption(3), std::string("Drive C"));
    QCOMPARE(driveCaption(1), std::string("Drive A"));
    QCOMPARE(driveCaption(26), std::string("Drive Z"));
    // The bet amount doubles with each larger unit: 25, 50, 100.
    QCOMPARE(betAmountOfUnit(SpaceUnitBytes), 25);
    QCOMPARE(betAmountOfUnit(SpaceUnitKilobytes), 50);
    QCOMPARE(betAmountOfUnit(SpaceUnitMegabytes), 100);
}

QTEST_GUILESS_MAIN(TestDriveSpaceReport)
#include "tst_drivespacereport.moc"
