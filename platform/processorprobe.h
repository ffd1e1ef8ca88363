#pragma once

#include <array>
#include <cstdint>

// Clock cycles of one timed instruction by processor class 0 to 4: a signed 16-bit division
// for classes 1 and 2, a forward bit scan of bit 31 for classes 3 and 4. Entry 0 is unused.
inline constexpr std::array<std::uint8_t, 5> LoopClocks = {165, 165, 25, 103, 42};

// Timer ticks run at 1193180 Hz; the timed run is reported in 1/65536 of a tick so that a
// run shorter than one tick still has a size.
inline constexpr std::uint32_t TimerTickFraction = 65536;

// The processor's class and the timing of its 20 timed instructions.
class ProcessorProbe
{
public:
    virtual ~ProcessorProbe() = default;

    // 1 = 8086, 8088 or 80186 class; 2 = 80286; 3 = 80386; 4 = 80486 or later.
    virtual int CpuClass() const = 0;
    // How long 20 timed instructions of the given class take, in 1/65536 timer tick.
    virtual std::uint32_t timedRunTicks(int processorClass) const = 0;
};
