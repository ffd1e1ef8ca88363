// The processor speed measurement: how long one takes, how far 20 of them spread, and how the
// measured clock compares with the clock the kernel reports and with counted cycles.
// Run: build-<name>/bench/cpuspeed_bench
// Goals: one measurement under 3 ms; spread (max - min) within 3 % of the median.

#include "platform/linux/linuxprocessorprobe.h"
#include "sysinfo/cpuspeed.h"

#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int Measurements = 20;

// The copy is sorted by value. An even count averages the two middle values: for 20 values that is
// elements 9 and 10.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// This is processor time used by the calling thread alone, so time spent waiting or descheduled
// does not count, unlike the steady clock beside it.
double threadSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

// The "cpu MHz" lines of /proc/cpuinfo: the clock the kernel last saw on each core.
std::vector<double> kernelClocks()
{
    std::vector<double> clocks;
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line)) {
        if (line.starts_with("cpu MHz")) {
            // The number after the colon is parsed by stod, which skips the leading spaces. A line
            // without a colon is skipped.
            const auto colon = line.find(':');
            if (colon != std::string::npos)
                clocks.push_back(std::stod(line.substr(colon + 1)));
        }
    }
    return clocks;
}

// Counted core cycles per second of the calling thread while one measurement runs; nothing
// where the kernel or the virtual machine offers no cycle counter.
std::optional<double> countedClock()
{
    perf_event_attr attributes {};
    attributes.type = PERF_TYPE_HARDWARE;
    attributes.size = sizeof attributes;
    attributes.config = PERF_COUNT_HW_CPU_CYCLES;
    attributes.disabled = 1;
    attributes.exclude_kernel = 1;
    attributes.exclude_hv = 1;
    // Here pid 0 and cpu -1 mean the calling thread on whichever processor it runs. The counter
    // starts disabled and counts only user-space cycles.
    const int fd = static_cast<int>(syscall(SYS_perf_event_open, &attributes, 0, -1, -1, 0));
    if (fd < 0)
        return std::nullopt;
    // The counter is reset and enabled just before the measurement, and disabled just after, so it
    // counts little besides that call.
    ioctl(fd, PERF_EVENT_IOC_RESET, 0);
    ioctl(fd, PERF_EVENT_IOC_ENABLE, 0);
    const auto start = std::chrono::steady_clock::now();
    LinuxProcessorProbe::measureClockRate();
    const auto stop = std::chrono::steady_clock::now();
    ioctl(fd, PERF_EVENT_IOC_DISABLE, 0);
    long long cycles = 0;
    // With no read_format set, read gives a single 64-bit count. A short read or a zero count
    // gives no answer.
    const bool read = ::read(fd, &cycles, sizeof cycles) == sizeof cycles;
    close(fd);
    if (!read || cycles <= 0)
        return std::nullopt;
    // Cycles divided by wall seconds: 3,000,000 cycles over 1 ms gives 3e9, printed as 3000.00
    // MHz.
    return cycles / std::chrono::duration<double>(stop - start).count();
}

} // namespace

int main()
{
    const LinuxProcessorProbe probe;
    std::printf("processor class: %d\n", probe.CpuClass());

    std::vector<double> milliseconds;
    std::vector<double> processorMilliseconds;
    std::vector<double> megahertz;
    for (int i = 0; i < Measurements; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const double processorStart = threadSeconds();
        // Processor time is taken inside the wall-clock span, so both cover the same CpuSpeed
        // call.
        const CpuSpeedValue speed = CpuSpeed(probe);
        processorMilliseconds.push_back((threadSeconds() - processorStart) * 1000);
        const auto stop = std::chrono::steady_clock::now();
        milliseconds.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
        // The whole and hundredths parts are joined into one figure: 2400 and 57 give 2400.57 MHz.
        megahertz.push_back(speed.whole + speed.hundredths / 100.0);
    }

    const auto [fastest, slowest] = std::minmax_element(milliseconds.begin(), milliseconds.end());
    std::printf("one measurement: median %.3f ms, min %.3f ms, max %.3f ms (goal < 3 ms)\n",
        median(milliseconds), *fastest, *slowest);
    std::printf("processor time of one measurement: median %.3f ms, max %.3f ms\n",
        median(processorMilliseconds),
        *std::max_element(processorMilliseconds.begin(), processorMilliseconds.end()));

    const auto [lowest, highest] = std::minmax_element(megahertz.begin(), megahertz.end());
    const double middle = median(megahertz);
    std::printf("measured clock over %d: median %.2f MHz, min %.2f, max %.2f\n", Measurements,
        middle, *lowest, *highest);
    // The spread is the range as a share of the median: a minimum of 2390 and a maximum of 2410
    // around a median of 2400 give 0.83 %.
    std::printf(
        "spread: %.2f %% of the median (goal within 3 %%)\n", (*highest - *lowest) / middle * 100);
    std::printf("text: \"%s\"\n", CpuSpeedText(probe).c_str());

    const std::vector<double> clocks = kernelClocks();
    if (clocks.empty()) {
        std::printf("kernel clock (/proc/cpuinfo cpu MHz): not reported\n");
    } else {
        const auto [low, high] = std::minmax_element(clocks.begin(), clocks.end());
        // The comparison is against the fastest core the kernel reports. The figure is negative
        // when the measured median is below it.
        std::printf("kernel clock (/proc/cpuinfo cpu MHz): %.2f to %.2f MHz over %zu cores; "
                    "measured median is %+.2f %% of the highest\n",
            *low, *high, clocks.size(), (middle - *high) / *high * 100);
    }

    // When the cycle counter cannot be opened or read, the line says so instead of printing a
    // figure.
    if (const auto counted = countedClock())
        std::printf("counted cycles (perf): %.2f MHz\n", *counted / 1e6);
    else
        std::printf("counted cycles (perf): no cycle counter available\n");
    return 0;
}
