// The drive list click on the real main window with the Linux system services: the time of one
// ListBox1Click (it reads the mount table, statvfs, /proc and measures the processor anew).
// Run: QT_QPA_PLATFORM=offscreen build/bench/listboxclick_bench
// Goal: under 10 ms.

#include "activation.h"
#include "kstr1.h"
#include "linuxsystem.h"

#include "controls/glyphicons.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    initWidgetResources();
    const LinuxSystem system;
    TForm1 form(system.services());
    showAndActivate(form, "listboxclick_bench");

    constexpr int Clicks = 200;
    std::vector<double> milliseconds;
    for (int i = 0; i < Clicks; ++i) {
        const auto start = std::chrono::steady_clock::now();
        form.ListBox1Click();
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    std::printf(
        "ListBox1Click over %d clicks: median %.2f ms, 90th percentile %.2f ms, max %.2f ms "
        "(goal: under 10 ms)\n",
        Clicks, milliseconds[Clicks / 2], milliseconds[Clicks * 9 / 10], milliseconds.back());
    return 0;
}
