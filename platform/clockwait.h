#pragma once

// The wait for the system's answer to a change of the clock, which may need the
// administrator's password or never come. One wait at a time, on the program's one thread:
// while it lasts every event is handled, the user's input among them, and the user may stop it.
class ClockWait
{
public:
    ClockWait();
    ~ClockWait();
    ClockWait(const ClockWait &) = delete;
    ClockWait &operator=(const ClockWait &) = delete;

    // Runs until finish() or stop(); true when it was finished, false when stopped.
    bool exec();
    void finish();

    // Whether a wait is running, and ending it as unanswered: a request sent may still be
    // carried out.
    static bool isWaiting();
    static void stop();

    struct Loop;

private:
    Loop *m_loop;
};
