#include "platform/linux/publishedmediaid.h"

#include <QTest>

#include <sys/sysmacros.h>

namespace {

QByteArray blkidLine(unsigned major, unsigned minor, const QByteArray &attributes)
{
    return "<device DEVNO=\"0x" + QByteArray::number(quint64(makedev(major, minor)), 16)
        + "\" TIME=\"1700000000.123456\" " + attributes + ">/dev/x</device>\n";
}

} // namespace

class TestPublishedMediaId : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void udevEntry_data();
    void udevEntry();
    void blkidCache_data();
    void blkidCache();
};

void TestPublishedMediaId::udevEntry_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<bool>("found");
    QTest::addColumn<quint32>("serial");
    QTest::addColumn<QByteArray>("label");
    QTest::addColumn<QByteArray>("type");

    QTest::newRow("FAT with a blank in its label")
        << QByteArray("S:disk/by-label/MY\\x20STICK\nE:ID_FS_UUID=1234-ABCD\n"
                      "E:ID_FS_UUID_ENC=1234-ABCD\nE:ID_FS_TYPE=vfat\nE:ID_FS_LABEL=MY_STICK\n"
                      "E:ID_FS_LABEL_ENC=MY\\x20STICK\nG:systemd\n")
        << true << quint32(0x1234ABCD) << QByteArray("MY STICK") << QByteArray("vfat");
    QTest::newRow("NTFS") << QByteArray("E:ID_FS_TYPE=ntfs\nE:ID_FS_UUID=0123456789ABCDEF\n")
                          << true << quint32(0x89ABCDEF) << QByteArray() << QByteArray("ntfs");
    QTest::newRow("ext4 with a plain label only")
        << QByteArray("E:ID_FS_LABEL=data\nE:ID_FS_UUID=4e1f7c9a-58b2-4c3e-9d6f-0a1b2c3d4e5f\n"
                      "E:ID_FS_TYPE=ext4")
        << true << quint32(0x4E1F7C9A) << QByteArray("data") << QByteArray("ext4");
    QTest::newRow("label and type cut to DOS's widths")
        << QByteArray("E:ID_FS_TYPE=crypto_LUKS\nE:ID_FS_UUID=00ff\n"
                      "E:ID_FS_LABEL_ENC=a\\x20very\\x20long\\x20label\n")
        << true << quint32(0xFF) << QByteArray("a very long") << QByteArray("crypto_L");
    QTest::newRow("a zero byte ends the label")
        << QByteArray("E:ID_FS_TYPE=vfat\nE:ID_FS_LABEL_ENC=AB\\x00CD\n") << true << quint32(0)
        << QByteArray("AB") << QByteArray("vfat");
    QTest::newRow("escapes that are not kept as they are")
        << QByteArray("E:ID_FS_TYPE=vfat\nE:ID_FS_LABEL_ENC=A\\xZZ\\x4\n") << true << quint32(0)
        << QByteArray("A\\xZZ\\x4") << QByteArray("vfat");
    QTest::newRow("a partition table, no file system")
        << QByteArray("E:ID_PART_TABLE_TYPE=gpt\nE:ID_PART_TABLE_UUID=12345678-0000\n") << false
        << quint32(0) << QByteArray() << QByteArray();
    QTest::newRow("only the encoded UUID") << QByteArray("E:ID_FS_UUID_ENC=1234-ABCD\n") << false
                                           << quint32(0) << QByteArray() << QByteArray();
    QTest::newRow("empty") << QByteArray() << false << quint32(0) << QByteArray() << QByteArray();
}

void TestPublishedMediaId::udevEntry()
{
    QFETCH(QByteArray, entry);
    QFETCH(bool, found);
    QFETCH(quint32, serial);
    QFETCH(QByteArray, label);
    QFETCH(QByteArray, type);

    const auto info = mediaIdOfUdevEntry(std::string_view(entry.constData(), entry.size()));
    QCOMPARE(info.has_value(), found);
    if (!info)
        return;
    QCOMPARE(info->volumeSerial, serial);
    QCOMPARE(QByteArray::fromStdString(info->volumeLabel), label);
    QCOMPARE(QByteArray::fromStdString(info->fileSystemType), type);
}

void TestPublishedMediaId::blkidCache_data()
{
    QTest::addColumn<QByteArray>("cache");
    QTest::addColumn<QByteArray>("deviceNumber");
    QTest::addColumn<bool>("found");
    QTest::addColumn<quint32>("serial");
    QTest::addColumn<QByteArray>("label");

    const QByteArray stick = blkidLine(8, 1, "LABEL=\"MY STICK\" UUID=\"64C1-9F3E\" TYPE=\"vfat\"");
    const QByteArray nvme
        = blkidLine(259, 3, "UUID=\"0a1b2c3d-0000-4000-8000-000000000001\" TYPE=\"ext4\"");
    QTest::newRow("the stick") << stick + nvme << QByteArray("8:1") << true << quint32(0x64C19F3E)
                               << QByteArray("MY STICK");
    QTest::newRow("a device number past 8 bits")
        << stick + nvme << QByteArray("259:3") << true << quint32(0x0A1B2C3D) << QByteArray();
    QTest::newRow("another device")
        << stick + nvme << QByteArray("8:2") << false << quint32(0) << QByteArray();
    QTest::newRow("a device without a file system")
        << blkidLine(8, 1, "PTTYPE=\"gpt\"") << QByteArray("8:1") << false << quint32(0)
        << QByteArray();
    QTest::newRow("a label that reads like an attribute")
        << blkidLine(8, 1, "LABEL=\"x TYPE=\\\"ntfs\\\"\" UUID=\"0123456789ABCDEF\" TYPE=\"exfat\"")
        << QByteArray("8:1") << true << quint32(0x01234567) << QByteArray("x TYPE=\"ntf");
    QTest::newRow("a backslash of the label's own")
        << blkidLine(8, 1, "LABEL=\"a\\\\b\" TYPE=\"vfat\"") << QByteArray("8:1") << true
        << quint32(0) << QByteArray("a\\b");
    QTest::newRow("an unfinished line")
        << QByteArray("<device DEVNO=\"0x801\" UUID=\"1234-ABCD\" TYPE=\"vf") << QByteArray("8:1")
        << true << quint32(0x1234ABCD) << QByteArray();
    QTest::newRow("a number that is not hexadecimal")
        << QByteArray("<device DEVNO=\"2049\" UUID=\"1234-ABCD\" TYPE=\"vfat\">/dev/sda1</device>")
        << QByteArray("8:1") << false << quint32(0) << QByteArray();
    QTest::newRow("a device number without its colon")
        << stick << QByteArray("8") << false << quint32(0) << QByteArray();
    QTest::newRow("empty") << QByteArray() << QByteArray("8:1") << false << quint32(0)
                           << QByteArray();
}

void TestPublishedMediaId::blkidCache()
{
    QFETCH(QByteArray, cache);
    QFETCH(QByteArray, deviceNumber);
    QFETCH(bool, found);
    QFETCH(quint32, serial);
    QFETCH(QByteArray, label);

    const auto info = mediaIdOfBlkidCache(
        std::string_view(cache.constData(), cache.size()), deviceNumber.toStdString());
    QCOMPARE(info.has_value(), found);
    if (!info)
        return;
    QCOMPARE(info->volumeSerial, serial);
    QCOMPARE(QByteArray::fromStdString(info->volumeLabel), label);
}

QTEST_GUILESS_MAIN(TestPublishedMediaId)
#include "tst_publishedmediaid.moc"
