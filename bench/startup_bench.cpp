// Starts a program under the running X server several times and reports the median time until
// its window titled "Kestra" is mapped, and its peak memory. Run through bench/run-startup, which
// gives it an Xvfb server with a window manager.
//
//     startup_bench <runs> <program> [<program> ...]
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

bool isKestraWindow(Display *display, Window window)
{
    char *name = nullptr;
    const bool named = XFetchName(display, window, &name) && name;
    const bool match = named && std::strcmp(name, "Kestra") == 0;
    if (name)
        XFree(name);
    return match;
}

// Waits for a MapNotify of a window titled "Kestra" (or one of its frame's children).
bool waitForWindow(Display *display, std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == CreateNotify)
                XSelectInput(display, event.xcreatewindow.window,
                    StructureNotifyMask | SubstructureNotifyMask | PropertyChangeMask);
            if (event.type == MapNotify && isKestraWindow(display, event.xmap.window))
                return true;
            if (event.type == PropertyNotify && isKestraWindow(display, event.xproperty.window)) {
                XWindowAttributes attributes;
                if (XGetWindowAttributes(display, event.xproperty.window, &attributes)
                    && attributes.map_state == IsViewable)
                    return true;
            }
        }
        usleep(200);
    }
    return false;
}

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
    const bool shown = waitForWindow(display, std::chrono::seconds(20));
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

template<typename T>
T median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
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
    std::printf("%-40s %12s %12s\n", "program", "median ms", "peak KiB");
    for (int p = 2; p < argc; ++p) {
        std::vector<double> times;
        std::vector<long> peaks;
        // The runs of the programs alternate in the outer loop of the caller's choice; here each
        // program is run in turn, after one unmeasured warm-up run that fills the file cache.
        runOnce(display, argv[p]);
        for (int i = 0; i < runs; ++i) {
            if (const auto run = runOnce(display, argv[p])) {
                times.push_back(run->milliseconds);
                peaks.push_back(run->peakKilobytes);
            }
        }
        if (times.empty()) {
            std::printf("%-40s window never shown\n", argv[p]);
            continue;
        }
        std::printf("%-40s %12.1f %12ld\n", argv[p], median(times), median(peaks));
    }
    XCloseDisplay(display);
    return 0;
}
