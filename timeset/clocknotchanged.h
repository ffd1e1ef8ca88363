#pragma once

#include "platform/clockwriteoutcome.h"

#include <QString>

// Why the clock kept its time, in words for the user; empty when the clock was set.
QString clockNotChangedReason(const ClockWriteOutcome &outcome);
