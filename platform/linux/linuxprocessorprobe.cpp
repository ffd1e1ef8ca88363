#include "linuxprocessorprobe.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr unsigned long AdditionsPerRound = 256;
constexpr int TimedInstructions = 20;
constexpr double TimerRate = 1193180.0;
// About 150 microseconds at 3.5 GHz and well under a millisecond at 1 GHz: long beside the
// clock's own reading, short beside the slices another task takes of the processor.
constexpr unsigned long TrialRounds = 2048;
// The trials span a few milliseconds, so that some of them fall between the slices that other
// tasks take of the processor and after the processor has reached its working clock. Both bounds
// hold whatever the clock does: a clock that stands still ends the trials by their count.
constexpr int FewestTrials = 8;
constexpr int MostTrials = 24;
constexpr auto Span = std::chrono::milliseconds(2);

// Each addition waits for the one before, so the chain runs at one addition per clock cycle
// whatever the compiler's optimisation; the loop counter runs beside it.
void runAdditionChain(unsigned long rounds)
{
    unsigned long sum = 0;
    const unsigned long step = 1;
    // clang-format off: formatters of different versions indent the operand lists differently.
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("1:\n\t"
                 ".rept %c[count]\n\t"
                 "add %[step], %[sum]\n\t"
                 ".endr\n\t"
                 "dec %[rounds]\n\t"
                 "jnz 1b"
                 : [sum] "+r"(sum), [rounds] "+r"(rounds)
                 : [step] "r"(step), [count] "i"(AdditionsPerRound)
                 : "cc");
#elif defined(__aarch64__)
    asm volatile("1:\n\t"
                 ".rept %c[count]\n\t"
                 "add %x[sum], %x[sum], %x[step]\n\t"
                 ".endr\n\t"
                 "subs %x[rounds], %x[rounds], #1\n\t"
                 "b.ne 1b"
                 : [sum] "+r"(sum), [rounds] "+r"(rounds)
                 : [step] "r"(step), [count] "i"(AdditionsPerRound)
                 : "cc");
    // clang-format on
#else
    // The empty statement keeps the sum in a register and the additions apart.
    for (; rounds > 0; --rounds) {
        for (unsigned long i = 0; i < AdditionsPerRound; ++i) {
            sum += step;
            asm volatile("" : "+r"(sum));
        }
    }
#endif
}

double secondsFor(unsigned long rounds, const LinuxProcessorProbe::SteadyTime &now)
{
    const auto start = now();
    runAdditionChain(rounds);
    const auto stop = now();
    return std::chrono::duration<double>(stop - start).count();
}

} // namespace

int LinuxProcessorProbe::CpuClass() const
{
    // Every processor that runs this program, 64-bit Linux or any other, is of class 4 or
    // later; the flag tests that told an 80386 from an 80486 have nothing left to tell.
    return 4;
}

std::uint32_t LinuxProcessorProbe::timedRunTicks(int processorClass) const
{
    const int entry = std::clamp(processorClass, 1, static_cast<int>(LoopClocks.size()) - 1);
    const double cycles = LoopClocks[static_cast<std::size_t>(entry)] * TimedInstructions;
    const double rate = measureClockRate();
    if (!(rate > 0))
        return 0;
    const double ticks = std::round(cycles / rate * TimerRate * TimerTickFraction);
    return static_cast<std::uint32_t>(
        std::min(ticks, static_cast<double>(std::numeric_limits<std::uint32_t>::max())));
}

double LinuxProcessorProbe::measureClockRate(const SteadyTime &now)
{
    // A trial that another task or a change of frequency interrupted only takes longer, so the
    // fastest is the processor's speed.
    const auto start = now();
    std::vector<double> trials;
    trials.reserve(MostTrials);
    while (trials.size() < static_cast<std::size_t>(MostTrials)) {
        trials.push_back(secondsFor(TrialRounds, now));
        if (trials.size() >= static_cast<std::size_t>(FewestTrials) && now() - start >= Span)
            break;
    }
    const double fastest = *std::min_element(trials.begin(), trials.end());
    // A clock that did not advance gives no rate rather than an endless one.
    if (!(fastest > 0) || !std::isfinite(fastest))
        return 0;
    return TrialRounds * AdditionsPerRound / fastest;
}
