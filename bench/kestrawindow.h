#pragma once

// Finding Kestra's window on the X server, for the benchmarks that time it from the outside.
#include <X11/Xlib.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <unistd.h>

inline bool isKestraWindow(Display *display, Window window)
{
    char *name = nullptr;
    const bool match
        = XFetchName(display, window, &name) && name && std::strcmp(name, "Kestra") == 0;
    if (name)
        XFree(name);
    return match;
}

// Waits until a window titled "Kestra" is mapped, or is titled once mapped, and answers it. The
// caller selects SubstructureNotifyMask on the root window first, so that new windows are seen.
inline std::optional<Window> waitForKestraWindow(
    Display *display, std::chrono::milliseconds timeout)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == CreateNotify)
                XSelectInput(display, event.xcreatewindow.window,
                    StructureNotifyMask | SubstructureNotifyMask | PropertyChangeMask);
            if (event.type == MapNotify && isKestraWindow(display, event.xmap.window))
                return event.xmap.window;
            if (event.type == PropertyNotify && isKestraWindow(display, event.xproperty.window)) {
                XWindowAttributes attributes;
                if (XGetWindowAttributes(display, event.xproperty.window, &attributes)
                    && attributes.map_state == IsViewable)
                    return event.xproperty.window;
            }
        }
        usleep(200);
    }
    return std::nullopt;
}
