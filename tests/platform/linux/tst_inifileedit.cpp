/*
 * Checks IniFileEdit, which gathers several writes to a settings file into one save at commit(),
 * holding the file's lock for its whole life. Writes before commit() leave the file untouched, and
 * commit() replaces the file with a new one, seen as a new inode. Dropping an edit uncommitted
 * discards its writes and releases the lock. The lock is taken on a hidden lock file beside the
 * settings file, which is gone after commit. A second edit, even from another process, begins only
 * after the first has committed.
 */
#include "inifilefixture.h"

#include <QDir>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

class TestIniFileEdit : public IniFileFixture
{
    Q_OBJECT

private Q_SLOTS:
    void editWritesOnceAtCommit();
    void droppedEditLeavesTheFile();
    void editHoldsTheFileLock();
    void secondEditWaitsForTheFirst();
};

void TestIniFileEdit::editWritesOnceAtCommit()
{
    const QByteArray before = "; kept\n[Cal]\nWidth=5\n";
    const QString name = makeFile(before);
    // The inode number tells a rewrite in place from a replacement by a new file.
    const auto inode = [&name] {
        struct stat status = {};
        stat(QFile::encodeName(name).constData(), &status);
        return status.st_ino;
    };
    const auto first = inode();
    {
        IniFileEdit edit {iniFile(name)};
        edit.writeInteger("Cal", "Width", 7);
        edit.writeText("Font", "Name", "Arial");
        // Width changes in place, and Lang follows Width as the last key of Cal, ahead of Font,
        // which as a new section goes to the end.
        edit.writeInteger("Cal", "Lang", 12);
        // Nothing reaches the disk before commit: neither the content nor a new file.
        QCOMPARE(contents(name), before);
        QCOMPARE(inode(), first);
        edit.commit();
    }
    // The writes in their order, as three single writes would have left the file.
    QCOMPARE(contents(name), QByteArray("; kept\n[Cal]\nWidth=7\nLang=12\n[Font]\nName=Arial\n"));
    QVERIFY(inode() != first);
    // No temporary file or lock file is left beside the settings file.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList {"Kestra.ini"});
}

void TestIniFileEdit::droppedEditLeavesTheFile()
{
    const QByteArray before = "[Cal]\nWidth=5\n";
    const QString name = makeFile(before);
    {
        IniFileEdit edit {iniFile(name)};
        edit.writeInteger("Cal", "Width", 7);
    }
    QCOMPARE(contents(name), before);
    // The lock went with it.
    iniFile(name).writeInteger("Cal", "Width", 9);
    QCOMPARE(iniFile(name).readInteger("Cal", "Width", -1), 9);
}

// The edit holds the lock of its file from its beginning to its commit, and leaves no lock file.
void TestIniFileEdit::editHoldsTheFileLock()
{
    const QString name = makeFile("[Cal]\nWidth=5\n");
    IniFileEdit edit {iniFile(name)};
    const int lock = open(QFile::encodeName(path(QStringLiteral(".Kestra.ini.lock"))).constData(),
        O_RDONLY | O_CLOEXEC);
    QVERIFY(lock >= 0);
    // LOCK_NB makes the probe fail at once instead of hanging while the edit holds the lock.
    const int locked = flock(lock, LOCK_EX | LOCK_NB);
    // errno is saved before close(), which may change it.
    const int error = errno;
    close(lock);
    QCOMPARE(locked, -1);
    QCOMPARE(error, EWOULDBLOCK);
    edit.commit();
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList {"Kestra.ini"});
}

// Two programs saving at once: the second edit begins once the first has replaced the file, and
// keeps what it wrote.
void TestIniFileEdit::secondEditWaitsForTheFirst()
{
    const QString name = makeFile("[Cal]\nWidth=5\n");
    int started[2];
    QCOMPARE(pipe(started), 0);
    const pid_t child = fork();
    QVERIFY(child >= 0);
    // The child takes the lock first and holds it for 300 ms after signalling, so the parent's
    // edit is sure to begin while the lock is held.
    if (child == 0) {
        IniFileEdit edit {iniFile(name)};
        edit.writeInteger("Form", "Left", 100);
        const char ready = 1;
        [[maybe_unused]] const auto sent = ::write(started[1], &ready, 1);
        usleep(300 * 1000);
        edit.commit();
        // _exit ends the child without running the exit handling that belongs to the parent's test
        // run.
        _exit(0);
    }
    char ready = 0;
    // Reading the one byte blocks until the child holds its edit.
    QCOMPARE(::read(started[0], &ready, 1), ssize_t(1));
    {
        // This constructor waits for the child's commit; had it read the file earlier, its own
        // commit would drop Left=100.
        IniFileEdit edit {iniFile(name)};
        edit.writeInteger("Form", "Top", 50);
        edit.commit();
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    close(started[0]);
    close(started[1]);
    const IniFile file = iniFile(name);
    // Both values are present only if the second edit read the file the first one wrote.
    QCOMPARE(file.readInteger("Form", "Left", -1), 100);
    QCOMPARE(file.readInteger("Form", "Top", -1), 50);
}

QTEST_GUILESS_MAIN(TestIniFileEdit)
#include "tst_inifileedit.moc"
