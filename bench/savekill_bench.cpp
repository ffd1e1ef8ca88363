// Saves killed at random moments: a child process saves the settings file again and again, each
// save writing one generation number into all sixteen keys, and is killed with SIGKILL after a
// random pause. After each kill the folder is checked before anything else touches it: a corrupt
// file is one that cannot be read or whose keys are not all of one save; a leftover is any entry
// beside the file (a temporary, the lock's file). A kill that left one is followed, in turn, by
// the next start (LinuxFileStore::removeLeftovers, as the window's first reading runs it) or by
// the next save, after which nothing may be left.
//
//     savekill_bench <empty folder> <kills> [unnamed|named]
//
// "named" makes the temporaries named from the start, as on a file system without unnamed files;
// a folder on such a file system (FUSE) has them named either way.
#include "platform/inifile.h"
#include "platform/linux/linuxfilestore.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QString>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <csignal>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Key
{
    const char *section;
    const char *key;
};

constexpr std::array<Key, 16> Keys = {{{"Color", "Cal"}, {"Color", "Back"}, {"Cal", "Height"},
    {"Cal", "Width"}, {"Form", "Height"}, {"Form", "Width"}, {"Form", "Left"}, {"Form", "Top"},
    {"Form", "CHeight"}, {"Form", "CWidth"}, {"Font", "Name"}, {"Font", "Size"}, {"Font", "Color"},
    {"Pie", "BackColor"}, {"Pie", "Color"}, {"Cal", "Lang"}}};

// Where the child is: 0 between saves or before the write, then the stages of the commit.
constexpr int Stages = 5;
constexpr std::array<const char *, Stages> StageNames
    = {"before the temporary is written", "written, before the sync", "synced, before the name",
        "named, before the rename", "renamed, before the folder sync"};

struct Shared
{
    std::atomic<int> stage;
    std::atomic<long> saves;
};

void save(const IniFile &file, long generation)
{
    IniFileEdit edit(file);
    for (const Key &key : Keys)
        edit.writeText(key.section, key.key, std::to_string(generation));
    edit.commit();
}

[[noreturn]] void saveForever(const QByteArray &path, bool unnamed, Shared &shared, long generation)
{
    LinuxFileStore store;
    store.setUnnamedTemporaries(unnamed);
    store.onStage = [&shared](LinuxFileStore::Stage stage) { shared.stage = 1 + int(stage); };
    const IniFile file(path, store);
    for (;; ++generation) {
        shared.stage = 0;
        try {
            save(file, generation);
        } catch (...) {
            _exit(3);
        }
        ++shared.saves;
    }
}

// Every key present and of one save.
bool isWhole(const IniFile &file)
{
    const IniText text = file.read();
    const std::string first = text.readText(Keys[0].section, Keys[0].key, "missing");
    if (first == "missing")
        return false;
    for (const Key &key : Keys) {
        if (text.readText(key.section, key.key, "missing") != first)
            return false;
    }
    return true;
}

struct Leftovers
{
    int temporaries = 0;
    int lockFiles = 0;
    int others = 0;

    bool any() const { return temporaries + lockFiles + others > 0; }
};

Leftovers leftovers(const QString &folder)
{
    Leftovers found;
    const QStringList names = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        if (name == QLatin1String("Kestra.ini"))
            continue;
        if (LinuxFileStore::isTemporaryName(name.toStdString(), "Kestra.ini"))
            ++found.temporaries;
        else if (name == QLatin1String(".Kestra.ini.lock"))
            ++found.lockFiles;
        else
            ++found.others;
    }
    return found;
}

bool hasUnnamedFiles(const QString &folder)
{
    const int file
        = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (file < 0)
        return false;
    ::close(file);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <empty folder> <kills> [unnamed|named]\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const int kills = std::atoi(argv[2]);
    const bool unnamed = argc < 4 || std::string(argv[3]) != "named";
    const QByteArray path = QFile::encodeName(folder) + "/Kestra.ini";

    auto *shared = static_cast<Shared *>(
        mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    if (shared == MAP_FAILED)
        return 2;
    new (shared) Shared {};

    const LinuxFileStore store;
    const IniFile file(path, store);
    save(file, 0);

    int corrupt = 0;
    int withTemporary = 0;
    int withLockFile = 0;
    int withOthers = 0;
    int followedByStart = 0;
    int survivedTheNextStart = 0;
    int followedBySave = 0;
    int survivedTheNextSave = 0;
    int savesFailed = 0;
    std::array<int, Stages> killedAt {};
    long generation = 1;
    for (int kill = 0; kill < kills; ++kill) {
        shared->stage = 0;
        const long savesBefore = shared->saves;
        const pid_t child = fork();
        if (child < 0)
            return 2;
        if (child == 0)
            saveForever(path, unnamed, *shared, generation);
        // A few saves' time, so the kill lands anywhere in one.
        std::this_thread::sleep_for(
            std::chrono::microseconds(QRandomGenerator::global()->bounded(200, 20000)));
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        if (WIFEXITED(status))
            ++savesFailed;
        ++killedAt[std::size_t(shared->stage.load())];
        generation += shared->saves - savesBefore + 1;
        if (!isWhole(file))
            ++corrupt;
        const Leftovers left = leftovers(folder);
        withTemporary += left.temporaries > 0 ? 1 : 0;
        withLockFile += left.lockFiles > 0 ? 1 : 0;
        withOthers += left.others > 0 ? 1 : 0;
        if (left.any() && kill % 2 == 0) {
            ++followedByStart;
            store.removeLeftovers(path);
            if (leftovers(folder).any())
                ++survivedTheNextStart;
        } else if (left.any()) {
            ++followedBySave;
            save(file, generation++);
            if (leftovers(folder).any())
                ++survivedTheNextSave;
        }
    }
    save(file, generation);
    const bool leftAtEnd = leftovers(folder).any();

    std::printf("temporaries: %s\n",
        !hasUnnamedFiles(folder) ? "named (the file system has no unnamed files)"
            : unnamed            ? "unnamed (O_TMPFILE)"
                                 : "named");
    std::printf("kills: %d, saves completed meanwhile: %ld, saves failed: %d\n", kills,
        shared->saves.load(), savesFailed);
    for (int stage = 0; stage < Stages; ++stage)
        std::printf(
            "  killed %-32s %d\n", StageNames[std::size_t(stage)], killedAt[std::size_t(stage)]);
    std::printf("corrupt files after a kill: %d\n", corrupt);
    std::printf("kills that left beside the file: a temporary %d, the lock's file %d, else %d\n",
        withTemporary, withLockFile, withOthers);
    std::printf("leftovers still there after the next start: %d of %d\n", survivedTheNextStart,
        followedByStart);
    std::printf("leftovers still there after the next save: %d of %d\n", survivedTheNextSave,
        followedBySave);
    std::printf("entries beside the file after the last save: %d\n", leftAtEnd ? 1 : 0);
    return corrupt == 0 && withOthers == 0 && survivedTheNextStart == 0 && survivedTheNextSave == 0
            && !leftAtEnd && savesFailed == 0
        ? 0
        : 1;
}
