#pragma once

#include <string>

// How a write of the date or time ended: set, or why the clock keeps its time.
struct ClockWriteOutcome
{
    enum Result {
        Set,
        // Outside DOS's ranges: no such date or time of day.
        NotATime,
        // A local time that the time zone cannot place on the clock. (One that the clocks skip
        // when summer time begins is moved on by the skip instead.)
        NoSuchLocalTime,
        // The process may not set the clock itself.
        NotPermitted,
        // The administrator's permission was refused.
        NotAuthorized,
        // The permission needs a password and no program is there to ask for it.
        NoPasswordPrompt,
        // The system sets the clock itself from the network.
        AutomaticTimeSync,
        // The process may not set the clock and no time service answers for it.
        NoTimeService,
        // The time service did not answer in time.
        NoReply,
        // Any other failure, in the system's own words.
        Failed,
    };

    Result result = Set;
    std::string detail; // for Failed

    bool operator==(const ClockWriteOutcome &) const = default;
};
