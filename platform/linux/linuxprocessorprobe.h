#pragma once

#include "platform/processorprobe.h"

#include <chrono>
#include <functional>

// The processor class (4 on every processor that runs this program), and the timed run
// worked out from the core clock measured with the steady clock: the interval timer that the
// original read cannot be reached from user mode, and 20 instructions take less than one of its
// ticks on today's processors.
class LinuxProcessorProbe : public ProcessorProbe
{
public:
    int CpuClass() const override;
    std::uint32_t timedRunTicks(int processorClass) const override;

    // One measurement of the core clock in Hz: the fastest of several short runs of dependent
    // one-cycle additions, a few milliseconds in all and never more than a bounded number of
    // runs; 0 when the steady clock did not advance.
    using SteadyTime = std::function<std::chrono::steady_clock::time_point()>;
    static double measureClockRate(
        const SteadyTime &now = [] { return std::chrono::steady_clock::now(); });
};
