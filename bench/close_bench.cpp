// The close of Kestra, from the close request to the end of the process, beside one atomic write
// of a 400-byte file by a program of its own (bench/atomicwrite.cpp), in one run on the same
// folder, and beside the close of the toolkit's floor (an empty Qt window, which saves nothing).
// Goal: closing takes no longer than that one write. Run through bench/run-close, which gives it
// an Xvfb server with a window manager and a settings folder on the disk.
//
//     close_bench <runs> <kestra> <atomicwrite> <folder> <empty window>
#include "kestrawindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Asks the window to close, as a window manager's close button does.
void requestClose(Display *display, Window window)
{
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

pid_t start(const char *program, const char *argument = nullptr)
{
    const pid_t child = fork();
    if (child == 0) {
        execl(program, program, argument, static_cast<char *>(nullptr));
        _exit(127);
    }
    return child;
}

bool exitedWell(pid_t child)
{
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// From the close request to the end of the process; nothing when the run went wrong.
std::optional<double> closeWindow(Display *display, const char *kestra)
{
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, True);
    const pid_t child = start(kestra);
    const std::optional<Window> window = waitForKestraWindow(display, std::chrono::seconds(20));
    if (!window) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        return std::nullopt;
    }
    // The activation and the first paint are over well within this.
    usleep(700 * 1000);
    const auto request = Clock::now();
    requestClose(display, *window);
    if (!exitedWell(child))
        return std::nullopt;
    return millisecondsSince(request);
}

std::optional<double> writeOnce(const char *atomicWrite, const char *folder)
{
    const auto begin = Clock::now();
    if (!exitedWell(start(atomicWrite, folder)))
        return std::nullopt;
    return millisecondsSince(begin);
}

void report(const char *what, std::vector<double> values)
{
    if (values.empty()) {
        std::printf("%-52s %10s\n", what, "failed");
        return;
    }
    std::sort(values.begin(), values.end());
    std::printf("%-52s %10.2f %10.2f %10.2f\n", what, values[values.size() / 2], values.front(),
        values.back());
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 6) {
        std::fprintf(
            stderr, "usage: %s <runs> <kestra> <atomicwrite> <folder> <empty window>\n", argv[0]);
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "close_bench: no X display\n");
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    std::vector<double> closes;
    std::vector<double> writes;
    std::vector<double> floors;
    // Turn about, after a first close of each that fills the caches (and writes the settings).
    closeWindow(display, argv[2]);
    closeWindow(display, argv[5]);
    for (int i = 0; i < runs; ++i) {
        if (const auto close = closeWindow(display, argv[2]))
            closes.push_back(*close);
        if (const auto write = writeOnce(argv[3], argv[4]))
            writes.push_back(*write);
        if (const auto close = closeWindow(display, argv[5]))
            floors.push_back(*close);
    }
    const std::string heading = "ms, over " + std::to_string(runs) + " runs";
    std::printf("%-52s %10s %10s %10s\n", heading.c_str(), "median", "least", "most");
    report("Kestra: close request to exit", closes);
    report("one atomic write of 400 bytes, a program of its own", writes);
    report("empty Qt window: close request to exit", floors);
    XCloseDisplay(display);
    return 0;
}
