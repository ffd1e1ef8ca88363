/*
 * Turns a timed run of 20 instructions into a clock rate. The cycles of one instruction from
 * LoopClocks, times 20, times a tenth of the timer rate, divided by the run's length in 1/65536
 * tick, give the rate in units of 10 Hz. That figure is then split into whole MHz and rounded
 * hundredths. The probe overloads take one measurement and pass it to the value overloads.
 */
#include "cpuspeed.h"

#include "platform/numbertext.h"
#include "platform/processorprobe.h"

#include <algorithm>

namespace {

constexpr std::uint64_t TimedInstructions = 20;
// A tenth of the timer's 1193180 Hz, so that the quotient comes in units of 10 Hz.
constexpr std::uint64_t TenthOfTimerRate = 119318;
constexpr std::uint64_t TenHertzPerMegahertz = 100000;

} // namespace

CpuSpeedValue cpuSpeedOf(int processorClass, std::uint32_t timedRunTicks)
{
    if (timedRunTicks == 0)
        return {};
    // A class of 0 or below reads as class 1 and one above 4 as class 4, so entry 0 of LoopClocks
    // is never used.
    const int entry = std::clamp(processorClass, 1, static_cast<int>(LoopClocks.size()) - 1);
    const std::uint64_t cycles = LoopClocks[static_cast<std::size_t>(entry)] * TimedInstructions;
    // The product before the division is at most 165 * 20 * 119318 * 65536, about 2.6e13, which
    // fits in 64 bits.
    const std::uint64_t q = cycles * TenthOfTimerRate * TimerTickFraction / timedRunTicks;
    CpuSpeedValue speed;
    speed.whole = static_cast<std::uint32_t>(q / TenHertzPerMegahertz);
    // Rounding can give 100: for q = 3399600, whole is 33 and hundredths is (99600 + 500) / 1000 =
    // 100.
    speed.hundredths = static_cast<std::uint16_t>((q % TenHertzPerMegahertz + 500) / 1000);
    return speed;
}

CpuSpeedValue CpuSpeed(const ProcessorProbe &probe)
{
    const int processorClass = probe.CpuClass();
    return cpuSpeedOf(processorClass, probe.timedRunTicks(processorClass));
}

std::string CpuSpeedText(const CpuSpeedValue &speed)
{
    std::uint64_t whole = speed.whole;
    unsigned hundredths = speed.hundredths;
    if (hundredths >= 100) {
        ++whole;
        hundredths -= 100;
    }
    // Appended to one string: GCC 12 at -O3 sees a false overlap in "0" + std::string.
    std::string text = integerText(static_cast<long long>(whole));
    // Pads a single-digit hundredth, so 33 and 5 read "33.05".
    text += hundredths < 10 ? ".0" : ".";
    text += integerText(hundredths);
    text += " Mhz approx CPU speed";
    return text;
}

std::string CpuSpeedText(const ProcessorProbe &probe)
{
    return CpuSpeedText(CpuSpeed(probe));
}

long long CpuSpeedRounded(const CpuSpeedValue &speed)
{
    // 33.50 rounds to 34 and 34.50 rounds to 34 as well; 100 hundredths add a whole 1.0.
    return roundHalfEven(speed.whole + speed.hundredths / 100.0L);
}

long long CpuSpeedRounded(const ProcessorProbe &probe)
{
    return CpuSpeedRounded(CpuSpeed(probe));
}
