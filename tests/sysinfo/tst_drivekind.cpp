/*
 * Tests DriveKind and DriveDetailText through FakeDriveQueries. DriveKind classifies a drive from
 * its drive type, whether the CD-ROM extension claims it, and the device type in its parameters.
 * DriveDetailText formats geometry, total sectors and volume serial. Each Drive record in the fake
 * holds a drive type, a cdRom flag and optional params and mediaId answers; an empty optional
 * makes that request fail. DriveKind takes the fake's zero-based index, while DriveDetailText
 * takes a number one higher.
 */
#include "fakes/fakedrivequeries.h"

#include "sysinfo/drivedetail.h"
#include "sysinfo/drivekind.h"

#include <QTest>

namespace {

// -1 cannot clash with a real device type, which is stored in a uint8_t.
constexpr int NoParams = -1;

// Only the device type is set here; the detail rows add geometry and totals themselves.
TDeviceParams paramsOfType(int deviceType)
{
    TDeviceParams params;
    params.deviceType = static_cast<std::uint8_t>(deviceType);
    return params;
}

} // namespace

class TestDriveKind : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void classifies_data();
    void classifies();
    void indexOutsideLettersIsInvalid();
    void detailText_data();
    void detailText();
};

void TestDriveKind::classifies_data()
{
    QTest::addColumn<int>("driveType");
    QTest::addColumn<bool>("cdRom");
    QTest::addColumn<int>("deviceType"); // NoParams: the parameter request fails
    QTest::addColumn<int>("kind");

    // A remote drive claimed by the CD-ROM extension is a CD-ROM even without parameters; an
    // unclaimed one is a network drive.
    QTest::newRow("remote claimed by the CD-ROM extension")
        << 4 << true << NoParams << int(dkCdRom);
    QTest::newRow("remote not claimed") << 4 << false << 5 << int(dkNetwork);
    QTest::newRow("removable without parameters") << 2 << false << NoParams << int(dkRemovable);
    // For removable drives, device types 0 to 4 and 7 to 9 mean floppy; other types, or no
    // parameters, mean removable.
    for (const int floppyType : {0, 1, 2, 3, 4, 7, 8, 9})
        QTest::addRow("removable device type %d", floppyType)
            << 2 << false << floppyType << int(dkFloppy);
    for (const int otherType : {5, 6, 10, 255})
        QTest::addRow("removable device type %d", otherType)
            << 2 << false << otherType << int(dkRemovable);
    // A fixed drive with device type 5 is a fixed disk, and a CD-ROM claim does not change that;
    // with no parameters or another type it counts as a RAM disk.
    QTest::newRow("fixed disk") << 3 << false << 5 << int(dkFixed);
    QTest::newRow("fixed without parameters") << 3 << false << NoParams << int(dkRamDisk);
    QTest::newRow("fixed of another device type") << 3 << false << 7 << int(dkRamDisk);
    QTest::newRow("fixed claimed by the CD-ROM extension") << 3 << true << 5 << int(dkFixed);
    // Drive types 0, 1 and 5 are invalid whatever the other answers are.
    QTest::newRow("no drive") << 0 << false << 5 << int(dkInvalid);
    QTest::newRow("type 1") << 1 << false << 5 << int(dkInvalid);
    QTest::newRow("type 5") << 5 << true << 5 << int(dkInvalid);
}

void TestDriveKind::classifies()
{
    QFETCH(int, driveType);
    QFETCH(bool, cdRom);
    QFETCH(int, deviceType);
    QFETCH(int, kind);

    FakeDriveQueries queries;
    // The same index is configured and classified, so a mismatch would test an unset drive.
    auto &drive = queries.drive(4);
    drive.driveType = DriveType(driveType);
    drive.cdRom = cdRom;
    if (deviceType != NoParams)
        drive.params = paramsOfType(deviceType);

    QCOMPARE(int(DriveKind(queries, 4)), kind);
}

void TestDriveKind::indexOutsideLettersIsInvalid()
{
    FakeDriveQueries queries;
    // Out-of-range indexes are still configured as valid fixed disks, so an invalid result can
    // only come from DriveKind's own 0 to 25 range check.
    for (const int index : {-1, 26, 255}) {
        queries.drive(index).driveType = DriveType::Fixed;
        queries.drive(index).params = paramsOfType(5);
        QCOMPARE(DriveKind(queries, index), dkInvalid);
    }
}

void TestDriveKind::detailText_data()
{
    QTest::addColumn<int>("driveType");
    QTest::addColumn<bool>("paramsAnswer");
    QTest::addColumn<int>("smallTotal");
    QTest::addColumn<quint64>("largeTotal");
    QTest::addColumn<bool>("mediaIdAnswers");
    QTest::addColumn<quint32>("serial");
    QTest::addColumn<QString>("text");

    // The serial prints as a signed 32-bit decimal number.
    QTest::newRow("hard disk")
        << 3 << true << 0 << quint64(1031121) << true << quint32(12345678)
        << "Cyls=1023 Heads=16 sec/trk=63 total sectors=1031121 Serial No is 12345678";
    // 0xFFFFFFFF read as signed is -1.
    QTest::newRow("serial with the top bit set")
        << 3 << true << 0 << quint64(1031121) << true << quint32(0xFFFFFFFF)
        << "Cyls=1023 Heads=16 sec/trk=63 total sectors=1031121 Serial No is -1";
    QTest::newRow("serial 0")
        << 3 << true << 0 << quint64(1031121) << true << quint32(0)
        << "Cyls=1023 Heads=16 sec/trk=63 total sectors=1031121 Serial No is 0";
    // When the media ID request fails, the serial shows as 0 rather than any stale value.
    QTest::newRow("media ID fails")
        << 3 << true << 0 << quint64(1031121) << false << quint32(0x1234ABCD)
        << "Cyls=1023 Heads=16 sec/trk=63 total sectors=1031121 Serial No is 0";
    // The total printed is the small count plus the large count.
    QTest::newRow("small total only")
        << 2 << true << 2880 << quint64(0) << true << quint32(0x1234ABCD)
        << "Cyls=1023 Heads=16 sec/trk=63 total sectors=2880 Serial No is 305441741";
    QTest::newRow("both totals are added")
        << 3 << true << 100 << quint64(1000) << true << quint32(1)
        << "Cyls=1023 Heads=16 sec/trk=63 total sectors=1100 Serial No is 1";
    // 1 + 0x7FFFFFFF = 2147483648, so the sum does not wrap at 31 bits.
    QTest::newRow("total past 31 bits")
        << 3 << true << 1 << quint64(0x7FFFFFFF) << true << quint32(1)
        << "Cyls=1023 Heads=16 sec/trk=63 total sectors=2147483648 Serial No is 1";
    QTest::newRow("4 TB disk")
        << 3 << true << 0 << quint64(7814037168) << true << quint32(1)
        << "Cyls=1023 Heads=16 sec/trk=63 total sectors=7814037168 Serial No is 1";
    // 65535 + 0xFFFFFFFFFFFF0000 is the largest unsigned 64-bit value, so the sum fits exactly in
    // 64 bits.
    QTest::newRow("largest counts")
        << 3 << true << 65535 << quint64(0xFFFFFFFFFFFF0000) << true << quint32(1)
        << "Cyls=1023 Heads=16 sec/trk=63 total sectors=18446744073709551615 "
           "Serial No is 1";
    // A failed parameter request, or a drive that does not exist, gives a single space.
    QTest::newRow("parameters fail") << 3 << false << 0 << quint64(0) << true << quint32(1) << " ";
    QTest::newRow("no drive") << 0 << true << 0 << quint64(1031121) << true << quint32(1) << " ";
}

void TestDriveKind::detailText()
{
    QFETCH(int, driveType);
    QFETCH(bool, paramsAnswer);
    QFETCH(int, smallTotal);
    QFETCH(quint64, largeTotal);
    QFETCH(bool, mediaIdAnswers);
    QFETCH(quint32, serial);
    QFETCH(QString, text);

    FakeDriveQueries queries;
    auto &drive = queries.drive(2);
    drive.driveType = DriveType(driveType);
    if (paramsAnswer) {
        // Device type 5 with the common 1023/16/63 geometry stands for a hard disk.
        TDeviceParams params = paramsOfType(5);
        params.cylinders = 1023;
        params.heads = 16;
        params.sectorsPerTrack = 63;
        params.smallTotalSectors = static_cast<std::uint16_t>(smallTotal);
        params.largeTotalSectors = largeTotal;
        drive.params = params;
    }
    if (mediaIdAnswers) {
        TMediaId info;
        info.volumeSerial = serial;
        drive.mediaId = info;
    }

    // Number 3 reaches the fake's index 2, the drive configured above.
    QCOMPARE(QString::fromStdString(DriveDetailText(queries, 3)), text);
}

QTEST_GUILESS_MAIN(TestDriveKind)
#include "tst_drivekind.moc"
