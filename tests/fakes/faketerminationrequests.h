#pragma once

#include "platform/terminationrequests.h"

// Requests to end sent by the test. Before listen() the system would end the program at once:
// the fake notes that instead, and nothing else happens.
class FakeTerminationRequests : public TerminationRequests
{
public:
    void listen() override { listening = true; }

    void request(int number = 15)
    {
        if (listening)
            Q_EMIT received(number);
        else
            endedAtOnce = true;
    }

    bool listening = false;
    bool endedAtOnce = false;
};
