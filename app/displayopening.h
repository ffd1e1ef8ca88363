#pragma once

// While the application object is made: the toolkit's messages wait, and when no display can
// be opened, the toolkit's abort gives way to one line on standard error that says so and how
// to start Kestra, and exit code 1. Once the application object exists, end() hands the
// messages that waited to the usual output.
class DisplayOpening
{
public:
    DisplayOpening();
    ~DisplayOpening();
    void end();
    static void endWaiting();

    DisplayOpening(const DisplayOpening &) = delete;
    DisplayOpening &operator=(const DisplayOpening &) = delete;
};

// The line said when no display could be opened.
const char *noDisplayMessage();
