#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QTest>

#include <chrono>
#include <filesystem>

// libblkid's cache for a test. libblkid keeps only the entries of devices that exist, and serves
// an entry without probing its device again when the device may not be opened (as for a user
// outside the disk group) or the entry is less than two seconds old (as for a test run as root).

// Points BLKID_FILE at a cache file of the test while it lives (libblkid reads it for root only).
class BlkidFileSwitch
{
public:
    explicit BlkidFileSwitch(const QString &cacheFile)
        : m_previous(qgetenv("BLKID_FILE"))
        , m_hadPrevious(qEnvironmentVariableIsSet("BLKID_FILE"))
    {
        qputenv("BLKID_FILE", QFile::encodeName(cacheFile));
    }
    ~BlkidFileSwitch()
    {
        if (m_hadPrevious)
            qputenv("BLKID_FILE", m_previous);
        else
            qunsetenv("BLKID_FILE");
    }
    BlkidFileSwitch(const BlkidFileSwitch &) = delete;
    BlkidFileSwitch &operator=(const BlkidFileSwitch &) = delete;

private:
    QByteArray m_previous;
    bool m_hadPrevious;
};

// The cache's line of a device, written now.
inline QByteArray blkidCacheLine(const QString &deviceName, const QByteArray &attributes)
{
    return "<device DEVNO=\"0x801\" TIME=\""
        + QByteArray::number(QDateTime::currentSecsSinceEpoch()) + ".0\" " + attributes + ">"
        + QFile::encodeName(deviceName) + "</device>\n";
}

// A device that exists but holds nothing and that nobody but root may open, older than its entry.
inline void makeDeviceStandIn(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    namespace fs = std::filesystem;
    const fs::path device = QFile::encodeName(path).toStdString();
    fs::last_write_time(device, fs::last_write_time(device) - std::chrono::hours(1));
    fs::permissions(device, fs::perms::none);
}
