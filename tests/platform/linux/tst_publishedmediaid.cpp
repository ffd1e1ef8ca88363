/*
 * Tests reading a volume's serial, label and file system type from what udev and libblkid have
 * published. mediaIdOfUdevProperties takes a map of udev property names to values.
 * blkidCacheMediaId looks up a device path in a libblkid cache file. It uses the cache named in
 * the call or, without one, the cache the library chooses, which BlkidFileSwitch sets for the
 * length of a scope. The devices are files made below a temporary folder, and cache lines name
 * them through an "@" that is replaced by the folder's path.
 */
#include "blkidcache.h"

#include "platform/linux/publishedmediaid.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using Properties = QMap<QByteArray, QByteArray>;

namespace {

// The devices of the rows, found below the test's folder.
const QByteArrayList StandIns = {"stick", "nvme", "disk"};

// A line of the cache for the stand-in of that name; "@" is the test's folder.
QByteArray blkidLine(const QByteArray &name, const QByteArray &attributes)
{
    // blkidCacheLine builds the line. blkidCache swaps the "@" for the folder's encoded path only
    // when it writes the cache file.
    return blkidCacheLine("@/" + name, attributes);
}

} // namespace

class TestPublishedMediaId : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void udevProperties_data();
    void udevProperties();
    void blkidCache_data();
    void blkidCache();
    void blkidFileNamesTheCache();
};

void TestPublishedMediaId::udevProperties_data()
{
    QTest::addColumn<Properties>("properties");
    QTest::addColumn<bool>("found");
    QTest::addColumn<quint32>("serial");
    QTest::addColumn<QByteArray>("label");
    QTest::addColumn<QByteArray>("type");

    // ID_FS_LABEL_ENC is preferred over ID_FS_LABEL, with its \x20 escape decoded to a blank.
    QTest::newRow("FAT with a blank in its label")
        << Properties {{"ID_FS_UUID", "1234-ABCD"}, {"ID_FS_TYPE", "vfat"},
               {"ID_FS_LABEL", "MY_STICK"}, {"ID_FS_LABEL_ENC", "MY\\x20STICK"}}
        << true << quint32(0x1234ABCD) << QByteArray("MY STICK") << QByteArray("vfat");
    QTest::newRow("NTFS") << Properties {{"ID_FS_TYPE", "ntfs"}, {"ID_FS_UUID", "0123456789ABCDEF"}}
                          << true << quint32(0x89ABCDEF) << QByteArray() << QByteArray("ntfs");
    QTest::newRow("ext4 with a plain label only")
        << Properties {{"ID_FS_LABEL", "data"},
               {"ID_FS_UUID", "4e1f7c9a-58b2-4c3e-9d6f-0a1b2c3d4e5f"}, {"ID_FS_TYPE", "ext4"}}
        << true << quint32(0x4E1F7C9A) << QByteArray("data") << QByteArray("ext4");
    // Labels are cut to 11 bytes and types to 8, which leaves "a very long" and "crypto_L". "00ff"
    // reads as 0xFF.
    QTest::newRow("label and type cut to DOS's widths")
        << Properties {{"ID_FS_TYPE", "crypto_LUKS"}, {"ID_FS_UUID", "00ff"},
               {"ID_FS_LABEL_ENC", "a\\x20very\\x20long\\x20label"}}
        << true << quint32(0xFF) << QByteArray("a very long") << QByteArray("crypto_L");
    // A decoded zero byte ends the label. Without ID_FS_UUID the serial is 0, but the row is still
    // found.
    QTest::newRow("a zero byte ends the label")
        << Properties {{"ID_FS_TYPE", "vfat"}, {"ID_FS_LABEL_ENC", "AB\\x00CD"}} << true
        << quint32(0) << QByteArray("AB") << QByteArray("vfat");
    // \xZZ has no hex digits and \x4 has only one, so both stay as written.
    QTest::newRow("escapes that are not kept as they are")
        << Properties {{"ID_FS_TYPE", "vfat"}, {"ID_FS_LABEL_ENC", "A\\xZZ\\x4"}} << true
        << quint32(0) << QByteArray("A\\xZZ\\x4") << QByteArray("vfat");
    // Every row that is found has ID_FS_TYPE, and every row without it is not found, whatever else
    // the row holds.
    QTest::newRow("a partition table, no file system")
        << Properties {{"ID_PART_TABLE_TYPE", "gpt"}, {"ID_PART_TABLE_UUID", "12345678-0000"}}
        << false << quint32(0) << QByteArray() << QByteArray();
    QTest::newRow("only the encoded UUID") << Properties {{"ID_FS_UUID_ENC", "1234-ABCD"}} << false
                                           << quint32(0) << QByteArray() << QByteArray();
    QTest::newRow("none") << Properties() << false << quint32(0) << QByteArray() << QByteArray();
}

void TestPublishedMediaId::udevProperties()
{
    QFETCH(Properties, properties);
    QFETCH(bool, found);
    QFETCH(quint32, serial);
    QFETCH(QByteArray, label);
    QFETCH(QByteArray, type);

    // The properties are copied into the std map that the function takes.
    UdevProperties udev;
    for (auto property = properties.cbegin(); property != properties.cend(); ++property)
        udev.emplace(property.key().toStdString(), property.value().toStdString());
    const auto info = mediaIdOfUdevProperties(udev);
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
    QTest::addColumn<QByteArray>("deviceName");
    QTest::addColumn<bool>("found");
    QTest::addColumn<quint32>("serial");
    QTest::addColumn<QByteArray>("label");

    const QByteArray stick
        = blkidLine("stick", "LABEL=\"MY STICK\" UUID=\"64C1-9F3E\" TYPE=\"vfat\"");
    const QByteArray nvme
        = blkidLine("nvme", "UUID=\"0a1b2c3d-0000-4000-8000-000000000001\" TYPE=\"ext4\"");
    QTest::newRow("the stick") << stick + nvme << QByteArray("stick") << true << quint32(0x64C19F3E)
                               << QByteArray("MY STICK");
    // The first eight hex digits of the nvme UUID make 0x0A1B2C3D, and its line has no label.
    QTest::newRow("the second entry")
        << stick + nvme << QByteArray("nvme") << true << quint32(0x0A1B2C3D) << QByteArray();
    QTest::newRow("a device the cache does not name")
        << stick << QByteArray("nvme") << false << quint32(0) << QByteArray();
    // "other" is neither in the cache nor made as a file.
    QTest::newRow("a device that is gone")
        << stick + nvme << QByteArray("other") << false << quint32(0) << QByteArray();
    // A line with only a partition table type names no file system, so it is not found.
    QTest::newRow("a device without a file system")
        << blkidLine("disk", "PTTYPE=\"gpt\"") << QByteArray("disk") << false << quint32(0)
        << QByteArray();
    // The label's escaped quotes belong to its value, so the real TYPE is exfat. Its first eight
    // hex digits give 0x01234567, and the 11-byte cut leaves x TYPE="ntf.
    QTest::newRow("a label that reads like an attribute")
        << blkidLine(
               "stick", "LABEL=\"x TYPE=\\\"ntfs\\\"\" UUID=\"0123456789ABCDEF\" TYPE=\"exfat\"")
        << QByteArray("stick") << true << quint32(0x01234567) << QByteArray("x TYPE=\"ntf");
    QTest::newRow("a backslash of the label's own")
        << blkidLine("stick", "LABEL=\"a\\\\b\" TYPE=\"vfat\"") << QByteArray("stick") << true
        << quint32(0) << QByteArray("a\\b");
    // An empty cache column means no cache file is written at all.
    QTest::newRow("no cache file")
        << QByteArray() << QByteArray("stick") << false << quint32(0) << QByteArray();
}

void TestPublishedMediaId::blkidCache()
{
    QFETCH(QByteArray, cache);
    QFETCH(QByteArray, deviceName);
    QFETCH(bool, found);
    QFETCH(quint32, serial);
    QFETCH(QByteArray, label);

    QTemporaryDir folder;
    // A file is made for each name in StandIns, so of the device names the rows ask for, only
    // "other" is left without a file.
    for (const QByteArray &name : StandIns)
        makeDeviceStandIn(folder.filePath(QString::fromUtf8(name)));
    const QString cacheFile = folder.filePath("blkid.tab");
    // The fetched copy has its "@" replaced by the folder's path, in the file system's encoding.
    if (!cache.isEmpty()) {
        QFile file(cacheFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(cache.replace("@", QFile::encodeName(folder.path())));
    }
    const auto info
        = blkidCacheMediaId(QFile::encodeName(folder.filePath(deviceName)).toStdString(),
            QFile::encodeName(cacheFile).toStdString());
    QCOMPARE(info.has_value(), found);
    if (!info)
        return;
    QCOMPARE(info->volumeSerial, serial);
    QCOMPARE(QByteArray::fromStdString(info->volumeLabel), label);
}

// Without a file named, libblkid's own choice holds: the cache BLKID_FILE names at the time of
// the question, not the first one read.
void TestPublishedMediaId::blkidFileNamesTheCache()
{
    if (geteuid() != 0)
        QSKIP("libblkid reads BLKID_FILE for root only");
    QTemporaryDir folder;
    const QString stick = folder.filePath("stick");
    makeDeviceStandIn(stick);
    // Both caches name the same device with different UUIDs, so the serial shows which cache was
    // read.
    const auto writeCache = [&](const QString &name, const QByteArray &uuid) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(blkidCacheLine(stick, "UUID=\"" + uuid + "\" TYPE=\"vfat\""));
    };
    writeCache("first.tab", "1111-2222");
    writeCache("second.tab", "3333-4444");

    std::optional<TMediaId> first;
    std::optional<TMediaId> second;
    {
        // Each BlkidFileSwitch lasts only to the end of its block, so the second question is asked
        // only after the first has been answered from the first cache.
        const BlkidFileSwitch useCache(folder.filePath("first.tab"));
        first = blkidCacheMediaId(QFile::encodeName(stick).toStdString());
    }
    {
        const BlkidFileSwitch useCache(folder.filePath("second.tab"));
        second = blkidCacheMediaId(QFile::encodeName(stick).toStdString());
    }

    QVERIFY(first && second);
    // The expected serials are the two UUIDs with their dashes dropped.
    QCOMPARE(first->volumeSerial, 0x11112222u);
    QCOMPARE(second->volumeSerial, 0x33334444u);
}

QTEST_GUILESS_MAIN(TestPublishedMediaId)
#include "tst_publishedmediaid.moc"
