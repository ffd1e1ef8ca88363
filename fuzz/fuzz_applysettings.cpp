// Any settings file, applied to the real main window and written back as the window saves it, or,
// when it is not text, left as it was with "Unable to write to Kestra.ini": no other failure and no
// error box, the window stays on the screen and usable in size, the calendar stays in its place,
// and a language outside the month-name table shows no name.
//
// One window serves every input: building one takes tens of milliseconds (its controls, glyphs and
// dialogs), while an input needs only what ApplySettings changes set back to the layout's values,
// which applying a file of those values does.
#include "fuzzcheck.h"

#include "app/formfixture.h"
#include "fakes/memoryfilestore.h"

#include "platform/inifile.h"
#include "platform/kestraerror.h"
#include "platform/textfileencoding.h"
#include "windowbounds.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

// The window after its activation, and its settings then: the layout's values.
struct Window
{
    Window()
        : form(createAndActivate(fixture, memory))
    {
        // Painting the whole window anew for every input would take most of the time: only the
        // controls the file changes are painted, into a canvas of their own.
        form.setUpdatesEnabled(false);
        form.SaveSettings();
        layoutSettings = memory.contentOf(QFile::encodeName(fixture.settingsFile()));
    }

    // The settings file stays in memory: an input is read and replaced several times.
    static TForm1 &createAndActivate(FormFixture &fixture, const MemoryFileStore &memory)
    {
        fixture.fileStore = &memory;
        return fixture.createAndActivate();
    }

    void reset()
    {
        memory.put(QFile::encodeName(fixture.settingsFile()), layoutSettings);
        form.ApplySettings();
        // Geometry changes come back from the platform as events.
        QCoreApplication::processEvents();
    }

    void paintChangedControls()
    {
        for (const char *name : {"Calendar1", "Gauge4"})
            fixture.control(name)->render(&canvas);
    }

    MemoryFileStore memory;
    FormFixture fixture;
    TForm1 &form;
    std::string layoutSettings;
    QImage canvas {320, 240, QImage::Format_ARGB32_Premultiplied};
};

Window &window()
{
    // Never destroyed, as the application is not; its settings folder goes at exit.
    static Window *const instance = new Window;
    static const std::string folder
        = QFile::encodeName(QFileInfo(instance->fixture.settingsFile()).path()).toStdString();
    static const int removedAtExit = std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
    Q_UNUSED(removedAtExit);
    return *instance;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application keeps the argument count it was given for its whole life; it is never
    // destroyed, as Qt's own statics may go first at exit.
    static int argumentCount = 1;
    static char name[] = "fuzz_applysettings";
    static char *arguments[] = {name, nullptr};
    static const QApplication *application = new QApplication(argumentCount, arguments);
    Q_UNUSED(application);
    window();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Window &current = window();
    TForm1 &form = current.form;
    const QByteArray path = QFile::encodeName(current.fixture.settingsFile());
    const std::string input(reinterpret_cast<const char *>(data), size);
    current.memory.put(path, input);
    const bool applies = current.fixture.settings().readInteger("Cal", "Width", -1) > 0;

    form.ApplySettings();
    // A tick of the timer writes the month caption of the language applied.
    form.Timer1Timer();
    // A file that does not apply leaves the window as the layout has it: nothing new to paint,
    // and nothing to set back.
    if (applies)
        current.paintChangedControls();
    check(current.fixture.errorBoxes.isEmpty());

    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    check(form.width() >= MinimumClientSize.width() && form.height() >= MinimumClientSize.height());
    check(screen.contains(form.frameGeometry()) || form.width() > screen.width()
        || form.height() > screen.height());
    if (applies)
        check(current.fixture.control("Calendar1")->pos() == QPoint(16, 96));
    else
        check(form.state().LanguageOffset == 0);
    const QString monthCaption = current.fixture.caption("SpeedButton1");
    check(monthCaption.isEmpty() == (form.calendar().Month() + form.state().LanguageOffset > 60));

    // Saved over the same file, the sixteen keys reach it; a file that is not text (broken UTF-16,
    // UTF-32) is never rewritten, and the save says so.
    bool refused = false;
    try {
        form.SaveSettings();
    } catch (const KestraError &error) {
        check(std::string_view(error.what()) == "Unable to write to Kestra.ini");
        refused = true;
    }
    check(current.fixture.errorBoxes.isEmpty());
    check(refused == (decodeTextFile(input).encoding == TextFileEncoding::Unreadable));
    if (refused)
        check(current.memory.contentOf(path) == input);
    else
        check(current.fixture.settings().readInteger("Cal", "Width", -1)
                == current.fixture.control("Calendar1")->width()
            || current.fixture.control("Calendar1")->width() <= 0);

    if (applies)
        current.reset();
    return 0;
}
