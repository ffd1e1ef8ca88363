#pragma once

#include <cstdint>
#include <string>

class ProcessorProbe;

// A processor clock estimate in whole MHz and hundredths; hundredths run from 0 to 100.
struct CpuSpeedValue
{
    std::uint32_t whole = 0;
    std::uint16_t hundredths = 0;
};

// The clock rate that a timed run of 20 instructions of the processor class implies, with the
// run's length in 1/65536 timer tick. A run of 0 could not be measured and gives 0.00 MHz.
CpuSpeedValue cpuSpeedOf(int processorClass, std::uint32_t timedRunTicks);

// One measurement through the probe.
CpuSpeedValue CpuSpeed(const ProcessorProbe &probe);

// "33.41 Mhz approx CPU speed"; 100 hundredths carry into the whole MHz.
std::string CpuSpeedText(const CpuSpeedValue &speed);
std::string CpuSpeedText(const ProcessorProbe &probe);

// Whole MHz, halves to the even neighbour, from a measurement of its own.
long long CpuSpeedRounded(const CpuSpeedValue &speed);
long long CpuSpeedRounded(const ProcessorProbe &probe);
