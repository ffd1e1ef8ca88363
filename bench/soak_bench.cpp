// A long day in a few minutes: timer ticks, drive-list clicks, rolls and showings of the time
// dialog on the real main window with the Linux system services, offscreen. Reports the resident
// memory before and after each kind of event and the time per event.
// Run: QT_QPA_PLATFORM=offscreen build/bench/soak_bench
// Goals: no growth beyond what the time dialog's list adds by design; no event slower than 10 ms.

#include "activation.h"
#include "kstr1.h"
#include "linuxsystem.h"

#include "controls/glyphicons.h"
#include "timeset/timeset.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

namespace {

long residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

void soak(const char *name, int count, const std::function<void()> &event)
{
    QCoreApplication::processEvents();
    const long before = residentKilobytes();
    double total = 0;
    double slowest = 0;
    for (int i = 0; i < count; ++i) {
        const auto start = std::chrono::steady_clock::now();
        event();
        const double ms
            = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                  .count();
        total += ms;
        slowest = std::max(slowest, ms);
        if (i % 100 == 0)
            QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    const long after = residentKilobytes();
    std::printf("%-22s %6d events  mean %7.3f ms  max %7.3f ms  memory %7ld -> %7ld KiB (%+ld)\n",
        name, count, total / count, slowest, before, after, after - before);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    initWidgetResources();
    const LinuxSystem system;
    TForm1 form(system.services());
    showAndActivate(form, "soak_bench");
    auto *dialog = form.findChild<TTimeDialog *>();

    std::printf("start: %ld KiB resident\n", residentKilobytes());
    soak("timer ticks", 20000, [&] { form.Timer1Timer(); });
    soak("drive-list clicks", 5000, [&] { form.ListBox1Click(); });
    soak("rolls", 20000, [&] { form.Button1Click(); });
    // Each showing is cancelled at once; its list gains the search path's entries by design.
    soak("time dialog showings", 200, [&] {
        QTimer::singleShot(0, dialog, &QDialog::reject);
        form.Button2Click();
    });
    std::printf("end: %ld KiB resident\n", residentKilobytes());
    return 0;
}
