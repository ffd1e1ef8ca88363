// Any settings file, applied to the real main window at activation and written back when it
// closes: no failure and no error box, the window stays on the screen and at least 1 x 1, the
// calendar stays in its place, and a language outside the month-name table shows no name.
#include "fuzzcheck.h"

#include "app/formfixture.h"

#include "platform/inifile.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>

#include <cstddef>
#include <cstdint>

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
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FormFixture fixture;
    {
        QFile file(fixture.settingsFile());
        check(file.open(QIODevice::WriteOnly));
        check(file.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size));
    }
    const bool applies = IniFile(fixture.settingsFile()).readInteger("Cal", "Width", -1) > 0;

    TForm1 &form = fixture.createAndActivate();
    check(form.isActivated());
    check(fixture.errorBoxes.isEmpty());

    check(form.width() >= 1 && form.height() >= 1);
    check(QGuiApplication::primaryScreen()->availableGeometry().intersects(form.frameGeometry()));
    if (applies)
        check(fixture.control("Calendar1")->pos() == QPoint(16, 96));
    else
        check(form.state().LanguageOffset == 0);
    const QString monthCaption = fixture.caption("SpeedButton1");
    check(monthCaption.isEmpty() == (form.calendar().Month() + form.state().LanguageOffset > 60));

    // A tick of the timer and the close that saves the settings over the same file.
    form.Timer1Timer();
    check(form.close());
    check(fixture.errorBoxes.isEmpty());
    return 0;
}
