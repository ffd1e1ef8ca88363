/*
 * Turns the outcome of a clock write into the wording of the warning box: a fixed message, a
 * headline that differs only for an unanswered request, and a reason for each result. An empty
 * reason marks a clock that was set, and reportClockNotChanged in the dialog then shows no box at
 * all.
 */
#include "clocknotchanged.h"

QString clockNotChangedMessage()
{
    return QStringLiteral("The clock was not changed.");
}

QString clockNotChangedReason(const ClockWriteOutcome &outcome)
{
    switch (outcome.result) {
    case ClockWriteOutcome::Set:
        // The empty reason is what tells the caller that there is nothing to report.
        return {};
    case ClockWriteOutcome::NotATime:
        return QStringLiteral("The time given is not a time of day: the hours run from 00 to 23 "
                              "and the minutes from 00 to 59.");
    case ClockWriteOutcome::NoSuchLocalTime:
        return QStringLiteral("That time does not occur today in the computer's time zone.");
    case ClockWriteOutcome::NotPermitted:
        return QStringLiteral("Only the administrator may set the clock.");
    case ClockWriteOutcome::NotAuthorized:
        return QStringLiteral("Setting the clock needs the administrator's permission, and it "
                              "was not given.");
    case ClockWriteOutcome::NoPasswordPrompt:
        return QStringLiteral("Setting the clock needs the administrator's password, and no "
                              "program is running that could ask for it.");
    case ClockWriteOutcome::AutomaticTimeSync:
        return QStringLiteral("The system sets the clock itself from the network. To set it by "
                              "hand, first switch off automatic time synchronisation in the "
                              "system's date and time settings.");
    case ClockWriteOutcome::NoTimeService:
        return QStringLiteral("Only the administrator may set the clock, and the system's time "
                              "service, which would ask for the administrator's password, is "
                              "not available.");
    case ClockWriteOutcome::NoReply:
        return QStringLiteral("The system's time service did not answer in time. The request was "
                              "sent and may still be carried out: look at the clock again in a "
                              "moment.");
    case ClockWriteOutcome::Failed:
        // Failed, and any value not listed above, leaves the switch and gets the generic refusal
        // below.
        break;
    }
    // The system's own detail text is appended after a colon when there is one, so a detail "x"
    // gives "The system refused to set it: x."
    if (outcome.detail.empty())
        return QStringLiteral("The system refused to set it.");
    return QStringLiteral("The system refused to set it: %1.")
        .arg(QString::fromStdString(outcome.detail));
}

QString clockNotChangedHeadline(const ClockWriteOutcome &outcome)
{
    // Unanswered is not refused: the service may yet set the clock.
    if (outcome.result == ClockWriteOutcome::NoReply)
        return QStringLiteral("The clock may or may not be changed.");
    // Every other result, Set included, gets the plain message.
    return clockNotChangedMessage();
}
