#pragma once

#include "platform/clockwriteoutcome.h"

#include <QString>

// The message of the box that tells the user the clock kept its time.
QString clockNotChangedMessage();

// Why the clock kept its time, in words for the user; empty when the clock was set.
QString clockNotChangedReason(const ClockWriteOutcome &outcome);

// The box's headline: the clock kept its time, or, when the request went unanswered, that it
// may still change.
QString clockNotChangedHeadline(const ClockWriteOutcome &outcome);
