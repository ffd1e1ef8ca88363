#pragma once

#include "platform/windowsystem.h"

// A window system in which the window is shown, and whose events the test sends.
class FakeWindowSystem : public WindowSystem
{
public:
    Showing showing(WindowId) const override { return Showing::Shown; }
    void showAgain(WindowId) override { }
    bool anotherWindowActive(WindowId) const override { return false; }

    void destroy(WindowId window) { Q_EMIT windowDestroyed(window); }
};
