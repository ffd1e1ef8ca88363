#include "inifilefixture.h"

#include "platform/linux/savelock.h"

#include "platform/filesizelimit.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include <climits>
#include <csignal>
#include <optional>
#include <string>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

using Stage = LinuxFileStore::Stage;
Q_DECLARE_METATYPE(LinuxFileStore::Stage)

namespace {

// A FAT image mounted through FUSE (fusefat) for as long as it lives: a file system that keeps a
// mode of its own, answers chmod with ENOSYS and has no unnamed files. It cannot always be had:
// the tools may be missing, or FUSE not open to this user; skipReason then says why.
class FatThroughFuse
{
public:
    FatThroughFuse(const QString &image, const QString &mountPoint)
        : m_mountPoint(mountPoint)
    {
        const QStringList systemFolders = {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")};
        const QString makeFat
            = QStandardPaths::findExecutable(QStringLiteral("mkfs.vfat")).isEmpty()
            ? QStandardPaths::findExecutable(QStringLiteral("mkfs.vfat"), systemFolders)
            : QStandardPaths::findExecutable(QStringLiteral("mkfs.vfat"));
        if (makeFat.isEmpty()) {
            skipReason = QStringLiteral("mkfs.vfat is missing (Debian package dosfstools)");
            return;
        }
        if (QStandardPaths::findExecutable(QStringLiteral("fusefat")).isEmpty()) {
            skipReason = QStringLiteral("fusefat is missing (Debian package fusefat)");
            return;
        }
        QFile file(image);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(4 * 1024 * 1024)
            || QProcess::execute(makeFat, {image}) != 0 || !QDir().mkpath(mountPoint)) {
            skipReason = QStringLiteral("no FAT image could be made");
            return;
        }
        QProcess fusefat;
        fusefat.start(QStringLiteral("fusefat"),
            {QStringLiteral("-o"), QStringLiteral("rw+"), image, mountPoint});
        if (!fusefat.waitForFinished(10000) || fusefat.exitCode() != 0 || !isMounted()) {
            skipReason = QStringLiteral("FUSE is not open to this user: fusefat could not mount");
            return;
        }
        m_mounted = true;
    }
    ~FatThroughFuse()
    {
        if (!m_mounted)
            return;
        for (const char *program : {"fusermount3", "fusermount"}) {
            if (QProcess::execute(
                    QString::fromLatin1(program), {QStringLiteral("-u"), m_mountPoint})
                == 0)
                return;
        }
        umount2(QFile::encodeName(m_mountPoint).constData(), MNT_DETACH);
    }
    FatThroughFuse(const FatThroughFuse &) = delete;
    FatThroughFuse &operator=(const FatThroughFuse &) = delete;

    QString skipReason;

private:
    bool isMounted() const
    {
        struct statfs status = {};
        return statfs(QFile::encodeName(m_mountPoint).constData(), &status) == 0
            && status.f_type == FUSE_SUPER_MAGIC;
    }

    QString m_mountPoint;
    bool m_mounted = false;
};

} // namespace

// How the Linux file store replaces a file: what a killed save leaves, what the next start and
// save clean up after one, the folders it makes, the attributes it keeps and the lock it waits
// for.
class TestLinuxFileStore : public IniFileFixture
{
    Q_OBJECT

private Q_SLOTS:
    void killedSaveLeavesOldOrNewFile_data();
    void killedSaveLeavesOldOrNewFile();
    void onlyOwnStaleTemporariesAreRemoved();
    void linkedFolderIsCleanedOnlyWhenFree();
    void foldersAreMadeForTheUserAlone();
    void replacedFileKeepsItsAttributes();
    void savesOnAFileSystemWithoutChmodOrUnnamedFiles();
    void inheritedAccessListIsNotAdded();
    void busyLockNamesWhoHoldsIt();
    void othersCannotHoldTheLock();
    void fileSizeLimitFailsTheSave();
    void failedSaveRemovesTheFoldersItMade_data();
    void failedSaveRemovesTheFoldersItMade();
    void lockHolder_data();
    void lockHolder();

private:
    QStringList entries() const
    {
        return QDir(m_dir->path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    static QByteArray attribute(const QString &path, const char *name)
    {
        QByteArray value(256, '\0');
        const ssize_t size
            = getxattr(QFile::encodeName(path).constData(), name, value.data(), value.size());
        return size < 0 ? QByteArray("<none>") : value.left(size);
    }
};

void TestLinuxFileStore::killedSaveLeavesOldOrNewFile_data()
{
    QTest::addColumn<bool>("unnamed");
    QTest::addColumn<Stage>("stage");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<bool>("leftover");

    QTest::newRow("unnamed, written") << true << Stage::TemporaryWritten << false << false;
    QTest::newRow("unnamed, synced") << true << Stage::TemporarySynced << false << false;
    // The one instant a name exists: between the link and the rename.
    QTest::newRow("unnamed, named") << true << Stage::TemporaryNamed << false << true;
    QTest::newRow("unnamed, replaced") << true << Stage::Replaced << true << false;
    QTest::newRow("named, written") << false << Stage::TemporaryWritten << false << true;
    QTest::newRow("named, synced") << false << Stage::TemporarySynced << false << true;
    QTest::newRow("named, named") << false << Stage::TemporaryNamed << false << true;
    QTest::newRow("named, replaced") << false << Stage::Replaced << true << false;
}

// The program killed at a moment of its save: the file is the old one or the new one, never a
// mix. The save leaves its lock's file and, where its temporary had a name, the temporary; the
// next start removes both without touching the file, and the next save leaves nothing either.
void TestLinuxFileStore::killedSaveLeavesOldOrNewFile()
{
    QFETCH(bool, unnamed);
    QFETCH(Stage, stage);
    QFETCH(bool, replaced);
    QFETCH(bool, leftover);
    const QByteArray before = "; mine\n[Cal]\nWidth=5\n";
    const QString name = makeFile(before);
    m_store.setUnnamedTemporaries(unnamed);

    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        m_store.onStage = [stage](Stage reached) {
            if (reached == stage)
                std::raise(SIGKILL);
        };
        try {
            IniFileEdit edit {iniFile(name)};
            edit.writeInteger("Cal", "Width", 7);
            edit.writeInteger("Cal", "Lang", 12);
            edit.commit();
        } catch (...) {
        }
        _exit(0);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    const QByteArray after = "; mine\n[Cal]\nWidth=7\nLang=12\n";
    QCOMPARE(contents(name), replaced ? after : before);
    QCOMPARE(entries().size(), leftover ? 3 : 2);
    QVERIFY(entries().contains(QStringLiteral("Kestra.ini")));
    QVERIFY(entries().contains(QStringLiteral(".Kestra.ini.lock")));

    m_store.removeLeftovers(QFile::encodeName(name));
    QCOMPARE(entries(), QStringList {"Kestra.ini"});
    QCOMPARE(contents(name), replaced ? after : before);

    if (leftover)
        makeFile("left by another killed save", QStringLiteral(".Kestra.ini.kestra-a1B2c3"));
    m_store.setUnnamedTemporaries(true);
    iniFile(name).writeInteger("Cal", "Height", 9);
    QCOMPARE(entries(), QStringList {"Kestra.ini"});
    QCOMPARE(iniFile(name).readInteger("Cal", "Height", -1), 9);
}

// A save cleans up only what a save of this user left: regular files named as its temporaries
// beside this file, never a link, a folder, a look-alike name or another user's file.
void TestLinuxFileStore::onlyOwnStaleTemporariesAreRemoved()
{
    const QString name = makeFile("[Cal]\nWidth=5\n");
    makeFile("left by a killed save", QStringLiteral(".Kestra.ini.kestra-a1B2c3"));
    const QStringList kept = {
        QStringLiteral("Kestra.ini.backup"),
        QStringLiteral(".Kestra.ini.kestra-short"),
        QStringLiteral(".Kestra.ini.kestra-toolong"),
        QStringLiteral(".Kestra.ini.kestra-a1-2c3"),
        QStringLiteral(".Other.ini.kestra-a1B2c3"),
        QStringLiteral("Kestra.ini.kestra-a1B2c3"),
    };
    for (const QString &file : kept)
        makeFile("the user's", file);
    const QString target = makeFile("linked", QStringLiteral("target"));
    QVERIFY(QFile::link(target, path(QStringLiteral(".Kestra.ini.kestra-Link00"))));
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral(".Kestra.ini.kestra-Fold00")));
    QStringList expected = kept;
    expected << "Kestra.ini"
             << "target"
             << ".Kestra.ini.kestra-Link00"
             << ".Kestra.ini.kestra-Fold00";
    if (geteuid() == 0) {
        const QString foreign
            = makeFile("another user's", QStringLiteral(".Kestra.ini.kestra-Other0"));
        QCOMPARE(chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
        expected << ".Kestra.ini.kestra-Other0";
    }

    iniFile(name).writeInteger("Cal", "Width", 7);
    QStringList found = entries();
    found.sort();
    expected.sort();
    QCOMPARE(found, expected);
    QCOMPARE(contents(target), QByteArray("linked"));
}

// The folder a link leads to may be where another Kestra keeps its own settings: while that one
// holds its file's lock, its temporaries are not stale.
void TestLinuxFileStore::linkedFolderIsCleanedOnlyWhenFree()
{
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("dotfiles")));
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("config")));
    const QString target = makeFile("[Cal]\nWidth=5\n", QStringLiteral("dotfiles/Kestra.ini"));
    const QString temporary
        = makeFile("another save's", QStringLiteral("dotfiles/.Kestra.ini.kestra-a1B2c3"));
    const QString link = path(QStringLiteral("config/Kestra.ini"));
    QVERIFY(QFile::link(target, link));

    // Held as the other Kestra holds it while it saves.
    const int lock = open(QFile::encodeName(path(QStringLiteral("dotfiles/.Kestra.ini.lock"))),
        O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
    QVERIFY(lock >= 0);
    QCOMPARE(flock(lock, LOCK_EX), 0);
    iniFile(link).writeInteger("Cal", "Width", 7);
    QVERIFY(QFile::exists(temporary));
    m_store.removeLeftovers(QFile::encodeName(link));
    QVERIFY(QFile::exists(temporary));
    close(lock);

    iniFile(link).writeInteger("Cal", "Width", 8);
    QVERIFY(!QFile::exists(temporary));
    QCOMPARE(contents(target), QByteArray("[Cal]\nWidth=8\n"));
}

void TestLinuxFileStore::foldersAreMadeForTheUserAlone()
{
    const mode_t savedMask = umask(022);
    QVERIFY(QFile::setPermissions(m_dir->path(),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
            | QFile::ReadOther | QFile::ExeOther));
    iniFile(path(QStringLiteral("config/kestra/Kestra.ini"))).writeInteger("Cal", "Width", 7);
    umask(savedMask);
    const auto mode = [](const QString &folder) {
        struct stat status = {};
        stat(QFile::encodeName(folder).constData(), &status);
        return status.st_mode & 07777;
    };
    QCOMPARE(mode(path(QStringLiteral("config"))), mode_t(0700));
    QCOMPARE(mode(path(QStringLiteral("config/kestra"))), mode_t(0700));
    // A folder that was there keeps its mode.
    QCOMPARE(mode(m_dir->path()), mode_t(0755));
}

// As "setfacl -m u:nobody:rw" and "setfattr -n user.tag" leave them.
void TestLinuxFileStore::replacedFileKeepsItsAttributes()
{
    const QString name = makeFile("[Cal]\nWidth=5\n");
    const QByteArray encoded = QFile::encodeName(name);
    QCOMPARE(chmod(encoded.constData(), 0640), 0);
    const QByteArray tag = "kept";
    if (setxattr(encoded.constData(), "user.tag", tag.constData(), tag.size(), 0) != 0)
        QSKIP("the temporary folder's file system keeps no extended attributes");
    // Version 2; owner rw, user 65534 rw, group r, mask rw, others none.
    const unsigned char list[] = {2, 0, 0, 0, 1, 0, 6, 0, 0xff, 0xff, 0xff, 0xff, 2, 0, 6, 0, 0xfe,
        0xff, 0, 0, 4, 0, 4, 0, 0xff, 0xff, 0xff, 0xff, 0x10, 0, 6, 0, 0xff, 0xff, 0xff, 0xff, 0x20,
        0, 0, 0, 0xff, 0xff, 0xff, 0xff};
    if (setxattr(encoded.constData(), "system.posix_acl_access", list, sizeof list, 0) != 0)
        QSKIP("the temporary folder's file system keeps no access control lists");
    const QByteArray listBefore = attribute(name, "system.posix_acl_access");
    struct stat before = {};
    QCOMPARE(stat(encoded.constData(), &before), 0);

    iniFile(name).writeInteger("Cal", "Width", 7);
    struct stat after = {};
    QCOMPARE(stat(encoded.constData(), &after), 0);
    QVERIFY(after.st_ino != before.st_ino);
    QCOMPARE(attribute(name, "user.tag"), tag);
    QCOMPARE(attribute(name, "system.posix_acl_access"), listBefore);
    QCOMPARE(after.st_mode & 07777, before.st_mode & 07777);
    QCOMPARE(contents(name), QByteArray("[Cal]\nWidth=7\n"));
}

// FAT through FUSE: a save over the file that is there needs no chmod, which the file system
// refuses; and a save killed while it writes its temporary, which has a name from the start, leaves
// it only until the next start.
void TestLinuxFileStore::savesOnAFileSystemWithoutChmodOrUnnamedFiles()
{
    const QString mountPoint = path(QStringLiteral("fat"));
    const FatThroughFuse fat(path(QStringLiteral("fat.img")), mountPoint);
    if (!fat.skipReason.isEmpty())
        QSKIP(qPrintable(fat.skipReason));
    const QString name = mountPoint + QStringLiteral("/Kestra.ini");
    for (const int width : {5, 7, 9})
        QCOMPARE(writeError(iniFile(name), width), QString());
    QCOMPARE(iniFile(name).readInteger("Cal", "Width", -1), 9);

    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        m_store.onStage = [](Stage reached) {
            if (reached == Stage::TemporaryWritten)
                std::raise(SIGKILL);
        };
        writeError(iniFile(name), 11);
        _exit(0);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    const auto listing = [&mountPoint] {
        return QDir(mountPoint).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    QCOMPARE(listing().size(), 3);

    m_store.removeLeftovers(QFile::encodeName(name));
    QCOMPARE(listing(), QStringList {"Kestra.ini"});
    QCOMPARE(iniFile(name).readInteger("Cal", "Width", -1), 9);
}

// A folder's default list reaches new files; a file that had no list of its own gets none.
void TestLinuxFileStore::inheritedAccessListIsNotAdded()
{
    const QString name = makeFile("[Cal]\nWidth=5\n");
    const unsigned char defaults[] = {2, 0, 0, 0, 1, 0, 7, 0, 0xff, 0xff, 0xff, 0xff, 2, 0, 7, 0,
        0xfe, 0xff, 0, 0, 4, 0, 5, 0, 0xff, 0xff, 0xff, 0xff, 0x10, 0, 7, 0, 0xff, 0xff, 0xff, 0xff,
        0x20, 0, 5, 0, 0xff, 0xff, 0xff, 0xff};
    if (setxattr(QFile::encodeName(m_dir->path()).constData(), "system.posix_acl_default", defaults,
            sizeof defaults, 0)
        != 0)
        QSKIP("the temporary folder's file system keeps no access control lists");
    QCOMPARE(attribute(name, "system.posix_acl_access"), QByteArray("<none>"));
    iniFile(name).writeInteger("Cal", "Width", 7);
    QCOMPARE(attribute(name, "system.posix_acl_access"), QByteArray("<none>"));
    QCOMPARE(contents(name), QByteArray("[Cal]\nWidth=7\n"));
}

// Another program holds the file's lock past the wait: the error names it, and the file is as it
// was.
void TestLinuxFileStore::busyLockNamesWhoHoldsIt()
{
    const QByteArray before = "[Cal]\nWidth=5\n";
    const QString name = makeFile(before);
    int ready[2];
    int release[2];
    QCOMPARE(pipe(ready), 0);
    QCOMPARE(pipe(release), 0);
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        const int folder = open(QFile::encodeName(m_dir->path()).constData(), O_RDONLY);
        const SaveLock lock = SaveLock::take(folder, "Kestra.ini", std::chrono::seconds(5));
        const char done = lock.result() == SaveLock::Result::Locked ? 1 : 0;
        [[maybe_unused]] const auto sent = ::write(ready[1], &done, 1);
        char ignored = 0;
        [[maybe_unused]] const auto read = ::read(release[0], &ignored, 1);
        _exit(0);
    }
    char done = 0;
    QCOMPARE(::read(ready[0], &done, 1), ssize_t(1));
    QCOMPARE(done, char(1));

    QString message;
    try {
        IniFileEdit edit(iniFile(name), std::chrono::milliseconds(100));
    } catch (const IniFileBusy &error) {
        message = QString::fromStdString(error.what());
    }
    QFile comm(QStringLiteral("/proc/%1/comm").arg(child));
    QVERIFY(comm.open(QIODevice::ReadOnly));
    const QString program = QString::fromUtf8(comm.readAll().trimmed());

    QCOMPARE(::write(release[1], &done, 1), ssize_t(1));
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    for (const int end : {ready[0], ready[1], release[0], release[1]})
        close(end);
    QCOMPARE(message,
        QStringLiteral("Unable to write to Kestra.ini while process %1 (%2) holds its lock")
            .arg(child)
            .arg(program));
    QCOMPARE(contents(name), before);
    // Free again, the file takes the save.
    iniFile(name).writeInteger("Cal", "Width", 7);
    QCOMPARE(contents(name), QByteArray("[Cal]\nWidth=7\n"));
    QCOMPARE(entries(), QStringList {"Kestra.ini"});
}

// Any user who may read the folder (0755, as ~/.config often is) can lock the folder itself: the
// save does not wait for that. The lock it does wait for is on a file that only its user can
// open.
void TestLinuxFileStore::othersCannotHoldTheLock()
{
    const QString name = makeFile("[Cal]\nWidth=5\n");
    QCOMPARE(chmod(QFile::encodeName(m_dir->path()).constData(), 0755), 0);
    const int folder = open(QFile::encodeName(m_dir->path()).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(folder >= 0);
    QCOMPARE(flock(folder, LOCK_EX), 0);
    {
        IniFileEdit edit(iniFile(name), std::chrono::milliseconds(100));
        const QByteArray lockFile = QFile::encodeName(path(QStringLiteral(".Kestra.ini.lock")));
        struct stat status = {};
        QCOMPARE(lstat(lockFile.constData(), &status), 0);
        QCOMPARE(status.st_mode & 07777, mode_t(0600));
        QCOMPARE(status.st_uid, geteuid());
        if (geteuid() == 0) {
            const pid_t child = fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                if (setgid(65534) != 0 || setuid(65534) != 0)
                    _exit(2);
                const int file = open(lockFile.constData(), O_RDONLY | O_NONBLOCK);
                _exit(file < 0 && errno == EACCES ? 0 : 1);
            }
            int exit = 0;
            QCOMPARE(waitpid(child, &exit, 0), child);
            QVERIFY(WIFEXITED(exit));
            QCOMPARE(WEXITSTATUS(exit), 0);
        }
        edit.writeInteger("Cal", "Width", 7);
        edit.commit();
    }
    close(folder);
    QCOMPARE(contents(name), QByteArray("[Cal]\nWidth=7\n"));
    QCOMPARE(entries(), QStringList {"Kestra.ini"});
}

// Past the process's file-size limit the save fails as on a full disk and the program goes on,
// although SIGXFSZ, left to itself, would end it.
void TestLinuxFileStore::fileSizeLimitFailsTheSave()
{
    const QByteArray before = "[Cal]\nWidth=5\n";
    const QString name = makeFile(before);
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit = {};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 16;
        setrlimit(RLIMIT_FSIZE, &limit);
        try {
            iniFile(name).writeText("Font", "Name", "Liberation Sans Narrow");
        } catch (const KestraError &) {
            _exit(3);
        }
        _exit(0);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY2(WIFEXITED(status), "ended by a signal");
    QCOMPARE(WEXITSTATUS(status), 3);
    QCOMPARE(contents(name), before);
    QCOMPARE(entries(), QStringList {"Kestra.ini"});
}

void TestLinuxFileStore::failedSaveRemovesTheFoldersItMade_data()
{
    QTest::addColumn<bool>("tooLong");
    QTest::addColumn<int>("sizeLimit");

    QTest::newRow("path longer than the system takes") << true << 0;
    QTest::newRow("file-size limit") << false << 4;
}

// A save that fails leaves no folder it made; one that was there stays.
void TestLinuxFileStore::failedSaveRemovesTheFoldersItMade()
{
    QFETCH(bool, tooLong);
    QFETCH(int, sizeLimit);
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("config")));
    QString file = QStringLiteral("config/");
    // Every folder fits a name, but the whole path is longer than the system takes.
    while (tooLong && path(file).size() <= PATH_MAX)
        file += QString(200, QLatin1Char('d')) + QLatin1Char('/');
    file += tooLong ? QStringLiteral("Kestra.ini") : QStringLiteral("kestra/Kestra.ini");
    QString error;
    {
        std::optional<FileSizeLimit> limit;
        if (sizeLimit > 0)
            limit.emplace(sizeLimit);
        IniFile settings = iniFile(path(file));
        error = writeError(settings);
    }
    QCOMPARE(error, QStringLiteral("Unable to write to Kestra.ini"));
    QCOMPARE(entries(), QStringList {"config"});
    QVERIFY(QDir(path(QStringLiteral("config"))).isEmpty());
}

void TestLinuxFileStore::lockHolder_data()
{
    QTest::addColumn<QByteArray>("locks");
    QTest::addColumn<QString>("expected");

    // The folder is device 08:02, inode 4711.
    QTest::newRow("holder") << QByteArray("1: FLOCK  ADVISORY  WRITE 4242 08:02:4711 0 EOF\n")
                            << "process 4242 (kestra)";
    QTest::newRow("among others") << QByteArray(
        "1: POSIX  ADVISORY  WRITE 17 00:1a:99 0 EOF\n"
        "2: FLOCK  ADVISORY  WRITE 4242 08:02:4711 0 EOF\n"
        "2: -> FLOCK  ADVISORY  WRITE 5151 08:02:4711 0 EOF\n")
                                  << "process 4242 (kestra)";
    QTest::newRow("waiter is not the holder")
        << QByteArray("2: -> FLOCK  ADVISORY  WRITE 4242 08:02:4711 0 EOF\n") << QString();
    QTest::newRow("same inode, other device")
        << QByteArray("1: FLOCK  ADVISORY  WRITE 4242 08:12:4711 0 EOF\n") << QString();
    QTest::newRow("process out of sight")
        << QByteArray("1: FLOCK  ADVISORY  WRITE 0 08:02:4711 0 EOF\n") << QString();
    QTest::newRow("process without a name")
        << QByteArray("1: FLOCK  ADVISORY  WRITE 99 08:02:4711 0 EOF\n") << "process 99";
    QTest::newRow("no table") << QByteArray() << QString();
    QTest::newRow("garbage") << QByteArray("\0\xff FLOCK 08:02:4711\n\n:::\n", 24) << QString();
}

void TestLinuxFileStore::lockHolder()
{
    QFETCH(QByteArray, locks);
    QFETCH(QString, expected);
    if (!locks.isEmpty())
        makeFile(locks, QStringLiteral("locks"));
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("4242")));
    makeFile("kestra\n", QStringLiteral("4242/comm"));
    QCOMPARE(QString::fromStdString(::lockHolder(m_dir->path(), makedev(8, 2), 4711)), expected);
}

QTEST_GUILESS_MAIN(TestLinuxFileStore)
#include "tst_linuxfilestore.moc"
