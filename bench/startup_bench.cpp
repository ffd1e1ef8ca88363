// Starts programs under the running X server in turn, several times each, and reports the median
// time until a window titled "Kestra" is mapped and the peak memory, with their spread and their
// ratio to the last program. Run through bench/run-startup, which gives it an Xvfb server with a
// window manager.
//
//     startup_bench <runs> <program> [<program> ...]
#include "kestrawindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Run
{
    double milliseconds;
    long peakKilobytes;
};

std::optional<Run> runOnce(Display *display, const char *program)
{
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, True);
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execl(program, program, static_cast<char *>(nullptr));
        _exit(127);
    }
    const bool shown = waitForKestraWindow(display, std::chrono::seconds(20)).has_value();
    const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    // Let the program finish what it does once shown before its memory is read.
    usleep(700 * 1000);
    kill(child, SIGTERM);
    int status = 0;
    rusage usage {};
    wait4(child, &status, 0, &usage);
    if (!shown)
        return std::nullopt;
    return Run {elapsed, usage.ru_maxrss};
}

struct Figures
{
    std::vector<double> times;
    std::vector<long> peaks;
};

// The program's file name, without its folder.
const char *shortName(const char *program)
{
    const char *slash = std::strrchr(program, '/');
    return slash ? slash + 1 : program;
}

template<typename T>
T median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template<typename T>
T least(const std::vector<T> &values)
{
    return *std::min_element(values.begin(), values.end());
}

template<typename T>
T most(const std::vector<T> &values)
{
    return *std::max_element(values.begin(), values.end());
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <runs> <program> [<program> ...]\n", argv[0]);
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "startup_bench: no X display\n");
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    const int programs = argc - 2;
    std::vector<Figures> figures(programs);
    // One unmeasured warm-up run of each fills the file cache; then the programs take turns, so
    // that a spell of load on the machine falls on all of them alike.
    for (int p = 0; p < programs; ++p)
        runOnce(display, argv[p + 2]);
    for (int i = 0; i < runs; ++i) {
        for (int p = 0; p < programs; ++p) {
            if (const auto run = runOnce(display, argv[p + 2])) {
                figures[p].times.push_back(run->milliseconds);
                figures[p].peaks.push_back(run->peakKilobytes);
            }
        }
    }
    std::printf("over %d runs each, taken in turn; the last program is the reference\n", runs);
    std::printf("%-20s %33s %36s\n", "", "ms to the mapped window", "peak KiB");
    std::printf("%-20s %8s %8s %8s %6s %9s %9s %9s %6s\n", "program", "median", "least", "most",
        "ratio", "median", "least", "most", "ratio");
    const Figures &reference = figures.back();
    for (int p = 0; p < programs; ++p) {
        const Figures &f = figures[p];
        if (f.times.empty()) {
            std::printf("%-20s window never shown\n", shortName(argv[p + 2]));
            continue;
        }
        const double timeRatio
            = reference.times.empty() ? 0.0 : median(f.times) / median(reference.times);
        const double peakRatio = reference.peaks.empty()
            ? 0.0
            : double(median(f.peaks)) / double(median(reference.peaks));
        std::printf("%-20s %8.1f %8.1f %8.1f %6.2f %9ld %9ld %9ld %6.2f\n", shortName(argv[p + 2]),
            median(f.times), least(f.times), most(f.times), timeRatio, median(f.peaks),
            least(f.peaks), most(f.peaks), peakRatio);
    }
    XCloseDisplay(display);
    return 0;
}
