// A long day in a few minutes: every kind of event the main window has, driven through its
// controls as a user would (mouse clicks, the colour and font dialogs answered, the time dialog
// cancelled) and painted after each event, on the real main window with the Linux system
// services, offscreen, under a clock that runs five seconds at each reading. For each kind it
// runs rounds of events and reports how much the heap in use and the resident memory grew per
// 1000 events in the first and in the last round, and the time per event.
//
// After the rounds of a kind the window idles for a while, as it would between two clicks of a
// user; Qt tidies its caches on a 30-second timer, and the last column is what the kind kept
// after that, per 1000 events of all its rounds.
//
// Run: QT_QPA_PLATFORM=offscreen build/bench/soak_bench [rounds, default 3] [idle seconds,
// default 35] [kind...]
//
// Goal: no growth that does not level off: the last round and the idle column keep nothing
// (a few KiB of noise), whatever the first round filled; no event slower than 10 ms but the
// dialogs.

#include "activation.h"
#include "kstr1.h"
#include "linuxsystem.h"

#include "controls/glyphicons.h"
#include "formsupport/handlerguard.h"
#include "formsupport/stablepalettestyle.h"
#include "platform/clock.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFile>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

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

// Bytes handed out by malloc and not yet freed, also those in blocks of their own.
double heapKilobytes()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / 1024.0;
}

// The wall clock, five seconds further at every reading: each timer tick shows a new time, as
// it does on the screen.
class RunningClock : public Clock
{
public:
    QDateTime now() const override
    {
        m_time = m_time.addSecs(5);
        return m_time;
    }

private:
    mutable QDateTime m_time = QDateTime::currentDateTime();
};

struct Kind
{
    const char *name;
    // Events per round; the slow kinds run fewer, and their growth is scaled to 1000.
    int perRound;
    std::function<void(int)> event;
};

struct Figures
{
    double heapGrowth = 0;
    double residentGrowth = 0;
};

// Runs one round and paints after every event, as the event loop does between two clicks.
Figures runRound(const Kind &kind, std::vector<double> &milliseconds)
{
    QCoreApplication::processEvents();
    const double heapBefore = heapKilobytes();
    const long residentBefore = residentKilobytes();
    for (int i = 0; i < kind.perRound; ++i) {
        const auto start = std::chrono::steady_clock::now();
        kind.event(i);
        QCoreApplication::processEvents();
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    const double scale = 1000.0 / kind.perRound;
    return {(heapKilobytes() - heapBefore) * scale,
        double(residentKilobytes() - residentBefore) * scale};
}

void click(QWidget *widget, QPoint position = QPoint())
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, position);
}

// Answers the modal dialog that the next click opens, once it runs its event loop.
void answerNextDialog(const std::function<void(QDialog *)> &answer)
{
    QTimer::singleShot(0, [answer] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            answer(dialog);
    });
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    initWidgetResources();
    installStablePaletteStyle();
    const int rounds = argc > 1 ? std::max(2, atoi(argv[1])) : 3;
    const int idleSeconds = argc > 2 ? std::max(0, atoi(argv[2])) : 35;
    QStringList only;
    for (int i = 3; i < argc; ++i)
        only << QString::fromLocal8Bit(argv[i]);

    const LinuxSystem system;
    RunningClock clock;
    SystemServices services = system.services();
    services.clock = &clock;
    TForm1 form(services);
    showAndActivate(form, "soak_bench");
    // An error box would wait for a person; the bench counts them instead.
    int errorBoxes = 0;
    setErrorBoxHook([&errorBoxes](const QString &, const QString &) { ++errorBoxes; });
    const auto control = [&form](const char *name) {
        auto *found = form.findChild<QWidget *>(QString::fromLatin1(name));
        if (!found) {
            std::fprintf(stderr, "soak_bench: no control %s\n", name);
            std::exit(1);
        }
        return found;
    };
    const auto upHalf = [](QWidget *spin) { return QPoint(spin->width() / 2, spin->height() / 4); };
    const auto downHalf
        = [](QWidget *spin) { return QPoint(spin->width() / 2, spin->height() * 3 / 4); };
    // The up and down halves in turn, so that the shown month or language stays in range.
    const auto spinBoth = [&](const char *name) {
        return [&, name](int i) {
            QWidget *spin = control(name);
            click(spin, i % 2 == 0 ? upHalf(spin) : downHalf(spin));
        };
    };
    const auto clickOn = [&](const char *name) { return [&, name](int) { click(control(name)); }; };
    // A window manager gives the focus back to the main window once a dialog has closed; offscreen
    // nothing does, and Qt then keeps one more focus connection of the hidden dialog per showing.
    const auto focusBack = [&form] { form.activateWindow(); };
    const QList<QColor> colors = {Qt::red, Qt::cyan, QColor(192, 192, 192), Qt::yellow};
    const auto colorCommand = [&](const char *name) {
        return [&, name](int i) {
            answerNextDialog([&colors, i](QDialog *dialog) {
                if (auto *colorDialog = qobject_cast<QColorDialog *>(dialog))
                    colorDialog->setCurrentColor(colors.at(i % colors.size()));
                dialog->accept();
            });
            click(control(name));
            focusBack();
        };
    };
    auto *list = qobject_cast<QListWidget *>(control("ListBox1"));

    const std::vector<Kind> kinds = {
        {"idle timer tick", 1000, [&](int) { form.Timer1Timer(); }},
        {"month arrows", 1000, spinBoth("SpinButton1")},
        {"month name (next)", 1000, clickOn("SpeedButton1")},
        {"year (next)", 1000, clickOn("SpeedButton2")},
        {"language arrows", 1000, spinBoth("SpinButton2")},
        {"start day of week", 1000, clickOn("BitBtn7")},
        {"calendar size", 1000,
            [&](int i) {
                static const char *const buttons[] = {"BitBtn4", "BitBtn6", "BitBtn3", "BitBtn5"};
                click(control(buttons[i % 4]));
            }},
        {"Reset", 1000, clickOn("SpeedButton3")},
        {"rolls", 1000, clickOn("Button1")},
        {"units", 1000,
            [&](int i) {
                static const char *const units[] = {"RadioButton1", "RadioButton2", "RadioButton3"};
                click(control(units[i % 3]));
            }},
        {"drive list", 500,
            [&](int i) {
                QListWidgetItem *item = list->item(2 + i % 2);
                list->scrollToItem(item);
                click(list->viewport(), list->visualItemRect(item).center());
            }},
        {"time dialog", 200,
            [&](int) {
                answerNextDialog([](QDialog *dialog) { dialog->reject(); });
                click(control("Button2"));
                focusBack();
            }},
        {"pie slice colour", 200, colorCommand("PieBtn")},
        {"pie back colour", 200, colorCommand("BitBtn14")},
        {"window colour", 200, colorCommand("BitBtn12")},
        {"calendar font", 200,
            [&](int) {
                answerNextDialog([](QDialog *dialog) { dialog->accept(); });
                click(control("BitBtn13"));
                focusBack();
            }},
    };

    std::printf("start: heap %.0f KiB, resident %ld KiB; %d rounds per kind\n\n", heapKilobytes(),
        residentKilobytes(), rounds);
    std::printf("| %-18s | %6s | %10s | %10s | %10s | %10s | %10s | %8s | %8s |\n", "event",
        "round", "heap 1st", "heap last", "RSS 1st", "RSS last", "heap kept", "mean ms", "max ms");
    std::printf("|%s|%s|%s|%s|%s|%s|%s|%s|%s|\n", "--------------------", "--------",
        "------------", "------------", "------------", "------------", "------------",
        "----------", "----------");
    for (const Kind &kind : kinds) {
        if (!only.isEmpty() && !only.contains(QString::fromLatin1(kind.name)))
            continue;
        // Room for every timing first, so that the list of them is no growth of the window's.
        std::vector<double> milliseconds;
        milliseconds.reserve(std::size_t(kind.perRound) * std::size_t(rounds));
        Figures first;
        Figures last;
        const double heapBefore = heapKilobytes();
        for (int round = 0; round < rounds; ++round) {
            const Figures figures = runRound(kind, milliseconds);
            if (round == 0)
                first = figures;
            last = figures;
        }
        QTest::qWait(idleSeconds * 1000);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const double kept = (heapKilobytes() - heapBefore) * 1000.0 / double(milliseconds.size());
        double total = 0;
        for (const double ms : milliseconds)
            total += ms;
        std::printf("| %-18s | %6d | %+10.1f | %+10.1f | %+10.1f | %+10.1f | %+10.1f | %8.3f | "
                    "%8.3f |\n",
            kind.name, kind.perRound, first.heapGrowth, last.heapGrowth, first.residentGrowth,
            last.residentGrowth, kept, total / double(milliseconds.size()),
            *std::max_element(milliseconds.begin(), milliseconds.end()));
        std::fflush(stdout);
    }
    std::printf("\nGrowth in KiB per 1000 events. end: heap %.0f KiB, resident %ld KiB; %d error "
                "boxes\n",
        heapKilobytes(), residentKilobytes(), errorBoxes);
    return 0;
}
