#pragma once

class Clock;
class DiceRandomSource;

// The system services the main window asks; the program passes the Linux answers, tests
// pass fakes. Each is owned by the caller and outlives the window.
struct SystemServices {
    const Clock *clock = nullptr;
    // Where the dice come from; nothing means the window's own generator, seeded from the
    // clock at activation.
    DiceRandomSource *dice = nullptr;
};
