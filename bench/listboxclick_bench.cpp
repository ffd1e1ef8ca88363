// The drive list click on the real main window with the Linux system services: the time of one
// ListBox1Click (it asks the drive queries many times, statvfs, /proc, and measures the processor
// anew), with this machine's mounts and, as root, with 1000 more tmpfs mounts in a private mount
// namespace. For the second case the benchmark runs itself again with --mounts 1000; that copy
// leaves the machine's own namespace before anything else starts, so its mounts vanish with it.
// Run: QT_QPA_PLATFORM=offscreen build/bench/listboxclick_bench
// Goals: under 3 ms, and with 1000 mounts within 1.2 times the click with this machine's mounts.

#include "activation.h"
#include "kstr1.h"
#include "linuxsystem.h"

#include "controls/glyphicons.h"

#include <QApplication>
#include <QProcess>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int Clicks = 200;
constexpr int ManyMounts = 1000;

struct ClickTimes
{
    double median = 0;
    double ninetieth = 0;
    double slowest = 0;
    int mounts = 0;
};

int mountCount()
{
    std::ifstream in("/proc/self/mountinfo");
    int lines = 0;
    for (std::string line; std::getline(in, line);)
        ++lines;
    return lines;
}

ClickTimes timeClicks()
{
    const LinuxSystem system;
    TForm1 form(system.services());
    showAndActivate(form, "listboxclick_bench");

    std::vector<double> milliseconds;
    for (int i = 0; i < Clicks; ++i) {
        const auto start = std::chrono::steady_clock::now();
        form.ListBox1Click();
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    return {
        milliseconds[Clicks / 2], milliseconds[Clicks * 9 / 10], milliseconds.back(), mountCount()};
}

// Leaves the machine's mount namespace and mounts `count` tmpfs below a scratch folder that is
// itself a tmpfs of the new namespace, so nothing is left behind but the empty folder.
bool mountManyInPrivateNamespace(int count, std::string &scratch)
{
    if (::unshare(CLONE_NEWNS) != 0
        || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        std::perror("listboxclick_bench: private mount namespace");
        return false;
    }
    char folder[] = "/tmp/kestra-bench-XXXXXX";
    if (!::mkdtemp(folder) || ::mount("kestra-bench", folder, "tmpfs", 0, nullptr) != 0) {
        std::perror("listboxclick_bench: scratch folder");
        return false;
    }
    scratch = folder;
    for (int i = 0; i < count; ++i) {
        const std::string point = scratch + "/m" + std::to_string(i);
        if (::mkdir(point.c_str(), 0700) != 0
            || ::mount("kestra-bench", point.c_str(), "tmpfs", 0, nullptr) != 0) {
            std::perror("listboxclick_bench: mount");
            return false;
        }
    }
    return true;
}

void printRow(const char *name, const ClickTimes &times)
{
    std::printf("%-36s %8.2f ms %8.2f ms %8.2f ms %7d\n", name, times.median, times.ninetieth,
        times.slowest, times.mounts);
}

// The copy that runs with many mounts reports its figures on one line.
int runWithManyMounts(int argc, char *argv[])
{
    std::string scratch;
    const bool mounted = mountManyInPrivateNamespace(std::atoi(argv[2]), scratch);
    int status = 1;
    if (mounted) {
        QApplication application(argc, argv);
        initWidgetResources();
        const ClickTimes times = timeClicks();
        std::printf("%f %f %f %d\n", times.median, times.ninetieth, times.slowest, times.mounts);
        status = 0;
    }
    if (!scratch.empty()) {
        ::umount2(scratch.c_str(), MNT_DETACH);
        ::rmdir(scratch.c_str());
    }
    return status;
}

} // namespace

int main(int argc, char *argv[])
{
    // Only one thread may leave the mount namespace, so this comes before the application.
    if (argc == 3 && std::string(argv[1]) == "--mounts")
        return runWithManyMounts(argc, argv);

    QApplication application(argc, argv);
    initWidgetResources();
    const ClickTimes own = timeClicks();
    std::printf(
        "ListBox1Click over %d clicks              median      90th pct    max      mounts\n",
        Clicks);
    printRow("this machine's mounts", own);
    if (::geteuid() != 0) {
        std::printf(
            "(run as root to measure %d mounts in a private mount namespace)\n", ManyMounts);
        return 0;
    }

    QProcess copy;
    copy.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    copy.start(
        QString::fromLocal8Bit(argv[0]), {QStringLiteral("--mounts"), QString::number(ManyMounts)});
    if (!copy.waitForFinished(-1) || copy.exitCode() != 0) {
        std::fprintf(stderr, "listboxclick_bench: the run with %d mounts failed\n", ManyMounts);
        return 1;
    }
    ClickTimes many;
    if (std::sscanf(copy.readAllStandardOutput().constData(), "%lf %lf %lf %d", &many.median,
            &many.ninetieth, &many.slowest, &many.mounts)
        != 4)
        return 1;
    const std::string name = std::to_string(ManyMounts) + " more tmpfs (private namespace)";
    printRow(name.c_str(), many);
    std::printf("median with %d mounts / median with this machine's: %.2f "
                "(goals: within 1.20, and under 3 ms)\n",
        ManyMounts, many.median / own.median);
    return 0;
}
