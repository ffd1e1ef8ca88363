#pragma once

#include "platform/processorprobe.h"

// A processor class and a timed run set by the test; counts the timed runs.
class FakeProcessorProbe : public ProcessorProbe
{
public:
    int CpuClass() const override { return processorClass; }
    std::uint32_t timedRunTicks(int timedClass) const override
    {
        ++runs;
        lastTimedClass = timedClass;
        return ticks;
    }

    int processorClass = 4;
    std::uint32_t ticks = 0; // in 1/65536 timer tick
    mutable int runs = 0;
    mutable int lastTimedClass = 0;
};
