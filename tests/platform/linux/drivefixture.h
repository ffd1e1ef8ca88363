#pragma once

#include "platform/linux/publishedmediaid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <memory>

// Root folders with proc/ and sys/ as the drive readers see them, written by the tests.

// A desktop: root and /home on an NVMe disk with an EFI partition, a USB stick and a CD under
// /media, an NFS share, RAM disks on /tmp and /dev/shm (mounted twice, the first one covered),
// a bind mount of /home's partition, snap loops and the usual pseudo file systems.
inline const char DesktopMountTable[]
    = R"(22 1 259:2 / / rw,relatime shared:1 - ext4 /dev/nvme0n1p2 rw
23 22 0:21 / /proc rw,nosuid shared:12 - proc proc rw
24 22 0:22 / /sys rw,nosuid shared:2 - sysfs sysfs rw
25 24 0:26 / /sys/fs/cgroup rw,nosuid shared:4 - cgroup2 cgroup2 rw,nsdelegate
26 22 0:5 / /dev rw,nosuid shared:8 - devtmpfs udev rw,size=8000000k,mode=755
27 22 0:25 / /run rw,nosuid,noexec shared:5 - tmpfs tmpfs rw,size=1600000k,mode=755
38 26 0:23 / /dev/shm rw,nosuid,nodev shared:9 - tmpfs tmpfs rw
28 22 259:1 / /boot/efi rw,relatime shared:30 - vfat /dev/nvme0n1p1 rw,fmask=0077
29 22 259:3 / /home rw,relatime shared:31 - ext4 /dev/nvme0n1p3 rw
30 22 7:0 / /snap/core22/1122 ro,nodev,relatime shared:32 - squashfs /dev/loop0 ro
31 22 7:1 / /snap/firefox/3836 ro,nodev,relatime shared:33 - squashfs /dev/loop1 ro
32 22 0:40 / /tmp rw,nosuid,nodev shared:34 - tmpfs tmpfs rw
33 22 259:3 /alice/shared /srv/shared rw,relatime shared:31 - ext4 /dev/nvme0n1p3 rw
34 22 0:45 / /mnt/nas rw,relatime shared:40 - nfs4 nas.local:/export rw,vers=4.2
35 27 0:50 / /run/user/1000 rw,nosuid,nodev shared:50 - tmpfs tmpfs rw,mode=700
36 35 0:51 / /run/user/1000/doc rw,nosuid,nodev shared:51 - fuse.portal portal rw
37 22 8:1 / /media/alice/MY\040STICK rw,nosuid,nodev shared:60 - vfat /dev/sda1 rw
39 22 11:0 / /media/alice/DISC ro,nosuid,nodev shared:61 - iso9660 /dev/sr0 ro
40 26 0:60 / /dev/shm rw,nosuid,nodev shared:70 - tmpfs tmpfs rw
)";

// A container: an overlay root, its own /dev and /dev/shm, and three files of the host's disk.
inline const char ContainerMountTable[]
    = R"(600 550 0:120 / / rw,relatime - overlay overlay rw,lowerdir=/l
601 600 0:123 / /proc rw,nosuid,nodev,noexec - proc proc rw
602 600 0:124 / /dev rw,nosuid - tmpfs tmpfs rw,size=65536k,mode=755
603 602 0:125 / /dev/pts rw,nosuid,noexec - devpts devpts rw,gid=5,mode=620
604 600 0:126 / /sys ro,nosuid,nodev,noexec - sysfs sysfs ro
605 604 0:30 / /sys/fs/cgroup ro,nosuid,nodev,noexec - cgroup2 cgroup rw
606 602 0:122 / /dev/mqueue rw,nosuid,nodev,noexec - mqueue mqueue rw
607 602 0:127 / /dev/shm rw,nosuid,nodev,noexec - tmpfs shm rw,size=65536k
608 600 254:0 /docker/abc/resolv.conf /etc/resolv.conf rw,relatime - ext4 /dev/vda rw
609 600 254:0 /docker/abc/hostname /etc/hostname rw,relatime - ext4 /dev/vda rw
610 600 254:0 /docker/abc/hosts /etc/hosts rw,relatime - ext4 /dev/vda rw
)";

// The root of DesktopMountTable alone.
inline const char RootOnNvme[] = "22 1 259:2 / / rw,relatime shared:1 - ext4 /dev/nvme0n1p2 rw\n";

// The first line of the small tables below: the root file system on sda1 (see rootDisk()).
inline const char RootOnFirstPartition[]
    = "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n";

// A floppy drive without a disk and three CD-ROM drives without discs.
inline const char FloppyMountTable[] = R"(22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw
23 22 0:21 / /proc rw,nosuid shared:12 - proc proc rw
)";

// The table without the line of the mount at mountPoint (written as the table writes it).
inline QByteArray withoutMount(const QByteArray &table, const QByteArray &mountPoint)
{
    QByteArrayList lines = table.split('\n');
    lines.removeIf([&](const QByteArray &line) { return line.contains(" " + mountPoint + " "); });
    return lines.join('\n');
}

// A root folder with proc/ and sys/ written by the test; udev knows what the test published.
class FixtureTree
{
public:
    std::filesystem::path root() const { return m_folder.path().toStdString(); }

    void write(const QString &relativePath, const QByteArray &content)
    {
        const QString path = m_folder.filePath(relativePath);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    void makeFolder(const QString &relativePath) { QDir().mkpath(m_folder.filePath(relativePath)); }

    void mountTable(const QByteArray &table) { write("proc/self/mountinfo", table); }

    void disk(const QString &name, const QByteArray &number, qint64 sectors, bool removable)
    {
        const QString folder = "sys/block/" + name + "/";
        write(folder + "dev", number + "\n");
        write(folder + "size", QByteArray::number(sectors) + "\n");
        write(folder + "removable", removable ? "1\n" : "0\n");
    }

    void partition(
        const QString &disk, const QString &name, const QByteArray &number, qint64 sectors)
    {
        const QString folder = "sys/block/" + disk + "/" + name + "/";
        write(folder + "dev", number + "\n");
        write(folder + "size", QByteArray::number(sectors) + "\n");
        write(folder + "partition", "1\n");
    }

    // A fixed disk whose first partition holds the root of RootOnFirstPartition.
    void rootDisk()
    {
        disk("sda", "8:0", 500000000, false);
        partition("sda", "sda1", "8:1", 499000000);
    }

    void desktop()
    {
        mountTable(DesktopMountTable);
        disk("nvme0n1", "259:0", 3000000000, false);
        partition("nvme0n1", "nvme0n1p1", "259:1", 1048576);
        partition("nvme0n1", "nvme0n1p2", "259:2", 1000000000);
        partition("nvme0n1", "nvme0n1p3", "259:3", 1998951424);
        disk("sda", "8:0", 30031872, true);
        partition("sda", "sda1", "8:1", 30000);
        disk("sr0", "11:0", 1331200, true);
        disk("loop0", "7:0", 150000, false);
        disk("loop1", "7:1", 500000, false);
    }

    // What udev holds for the block device numbered "major:minor".
    void publishUdev(const std::string &deviceNumber, const UdevProperties &properties)
    {
        (*m_udev)[deviceNumber] = properties;
    }

    // udev as the test published it, for LinuxDriveQueries.
    UdevPropertiesReader udev() const
    {
        return [database = m_udev](const std::string &deviceNumber) {
            const auto found = database->find(deviceNumber);
            return found == database->end() ? UdevProperties() : found->second;
        };
    }

private:
    QTemporaryDir m_folder;
    std::shared_ptr<std::map<std::string, UdevProperties>> m_udev
        = std::make_shared<std::map<std::string, UdevProperties>>();
};
