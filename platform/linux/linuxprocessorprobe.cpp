#include "linuxprocessorprobe.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace {

constexpr unsigned long AdditionsPerRound = 256;
constexpr int TimedInstructions = 20;
constexpr double TimerRate = 1193180.0;
constexpr auto TrialLength = std::chrono::microseconds(100);
constexpr auto Budget = std::chrono::microseconds(2000);
constexpr int MostTrials = 12;
constexpr int FewestTrials = 3;

// Each addition waits for the one before, so the chain runs at one addition per clock cycle
// whatever the compiler's optimisation; the loop counter runs beside it.
void runAdditionChain(unsigned long rounds)
{
    unsigned long sum = 0;
    const unsigned long step = 1;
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

double secondsFor(unsigned long rounds)
{
    const auto start = std::chrono::steady_clock::now();
    runAdditionChain(rounds);
    const auto stop = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(stop - start).count();
}

} // namespace

int LinuxProcessorProbe::CpuClass() const
{
#if defined(__x86_64__) || defined(__i386__)
    // On x86-64 the pushes go below the red zone, where the compiler may keep values of its own.
#if defined(__x86_64__)
#define STACK_POINTER "%%rsp"
#define RED_ZONE "128"
#else
#define STACK_POINTER "%%esp"
#define RED_ZONE "0"
#endif
    unsigned long pushed = 0;
    unsigned long stack = 0;
    asm volatile("add $-" RED_ZONE ", " STACK_POINTER "\n\t"
                 "push " STACK_POINTER "\n\t"
                 "pop %[pushed]\n\t"
                 "mov " STACK_POINTER ", %[stack]\n\t"
                 "sub $-" RED_ZONE ", " STACK_POINTER
                 : [pushed] "=&r"(pushed), [stack] "=&r"(stack)
                 :
                 : "cc", "memory");
    if (pushed != stack)
        return 1;

    unsigned long flags = 0;
    asm volatile("add $-" RED_ZONE ", " STACK_POINTER "\n\t"
                 "pushf\n\t"
                 "pushf\n\t"
                 "orw $0x4000, (" STACK_POINTER ")\n\t"
                 "popf\n\t"
                 "pushf\n\t"
                 "pop %[flags]\n\t"
                 "popf\n\t"
                 "sub $-" RED_ZONE ", " STACK_POINTER
                 : [flags] "=&r"(flags)
                 :
                 : "cc", "memory");
    if (!(flags & 0x4000))
        return 2;

    // Alignment checking is on while the bit is inverted, so every stack access stays aligned.
    unsigned long before = 0;
    unsigned long after = 0;
    unsigned long saved = 0;
    asm volatile("mov " STACK_POINTER ", %[saved]\n\t"
                 "add $-" RED_ZONE ", " STACK_POINTER "\n\t"
                 "and $-16, " STACK_POINTER "\n\t"
                 "pushf\n\t"
                 "pop %[before]\n\t"
                 "mov %[before], %[after]\n\t"
                 "xor $0x40000, %[after]\n\t"
                 "push %[after]\n\t"
                 "popf\n\t"
                 "pushf\n\t"
                 "pop %[after]\n\t"
                 "push %[before]\n\t"
                 "popf\n\t"
                 "mov %[saved], " STACK_POINTER
                 : [before] "=&r"(before), [after] "=&r"(after), [saved] "=&r"(saved)
                 :
                 : "cc", "memory");
#undef STACK_POINTER
#undef RED_ZONE
    return ((before ^ after) & 0x40000) ? 4 : 3;
#else
    return 4;
#endif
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

double LinuxProcessorProbe::measureClockRate()
{
    const auto start = std::chrono::steady_clock::now();
    // Grow a short run until it is long enough to time, then size the trials from it. Each
    // size is timed twice, so that a run slowed by another task cannot end the growth early.
    unsigned long rounds = 16;
    double seconds = 0;
    for (;; rounds *= 4) {
        seconds = std::min(secondsFor(rounds), secondsFor(rounds));
        if (seconds >= 20e-6 || rounds >= (1UL << 28))
            break;
    }
    const double trialSeconds = std::chrono::duration<double>(TrialLength).count();
    rounds = std::max(rounds, static_cast<unsigned long>(rounds * trialSeconds / seconds));

    // The fastest trial is the one that neither a frequency change nor another task slowed;
    // on a busy machine the budget ends the search early.
    double best = std::numeric_limits<double>::infinity();
    for (int trial = 0; trial < MostTrials; ++trial) {
        best = std::min(best, secondsFor(rounds));
        if (trial + 1 >= FewestTrials && std::chrono::steady_clock::now() - start > Budget)
            break;
    }
    return best > 0 ? rounds * AdditionsPerRound / best : 0;
}
