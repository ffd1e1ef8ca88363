#pragma once

#include "platform/processorprobe.h"

// The processor class from the flag tests on x86 (4 on other processors), and the timed run
// worked out from the core clock measured with the steady clock: the interval timer that the
// original read cannot be reached from user mode, and 20 instructions take less than one of its
// ticks on today's processors.
class LinuxProcessorProbe : public ProcessorProbe
{
public:
    int CpuClass() const override;
    std::uint32_t timedRunTicks(int processorClass) const override;

    // One measurement of the core clock in Hz: the best of several short runs of dependent
    // one-cycle additions, a few milliseconds in all.
    static double measureClockRate();
};
