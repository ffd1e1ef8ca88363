#include "applicationtitle.h"
#include "displayopening.h"
#include "kstr1.h"
#include "linuxsystem.h"
#include "sessionend.h"
#include "toolkittranslations.h"
#include "windowarrival.h"

#include "controls/glyphicons.h"
#include "controls/widgetaccessibility.h"
#include "formsupport/stablepalettestyle.h"
#include "platform/regionalsettings.h"

#include <QApplication>
#include <QFileInfo>
#include <QLocale>

namespace {

// With no session bus in the environment, the first D-Bus call (the accessibility bridge makes
// one at start) has libdbus launch a bus daemon for the X display, which outlives the program.
// A session's own bus is still found: the address in the environment, or the socket in
// $XDG_RUNTIME_DIR that libdbus looks for.
void launchNoSessionBus()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    const QString runtimeFolder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtimeFolder.isEmpty() && QFileInfo::exists(runtimeFolder + QStringLiteral("/bus")))
        return;
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

} // namespace

int main(int argc, char *argv[])
{
    launchNoSessionBus();
    // Kestra reads no arguments, and neither does the toolkit (-reverse, -qwindowtitle...): the
    // application is given the program's name alone. The toolkit's environment variables, such
    // as QT_QPA_PLATFORM, remain the way to choose a platform.
    char programName[] = "kestra";
    char *arguments[] = {argc > 0 && argv[0] ? argv[0] : programName, nullptr};
    int argumentCount = 1;
    DisplayOpening displayOpening;
    QApplication application(argumentCount, arguments);
    displayOpening.end();
    installToolkitTranslations(application, QLocale::system());
    // Wayland compositors match the window to its desktop entry, and so to its icon, by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(KESTRA_APP_ID));
    setDecimalSeparator(QLocale::system().decimalPoint().toStdString());
    initWidgetResources();
    initWidgetAccessibility();
    installStablePaletteStyle();

    // Until the window has applied the settings, a termination signal ends the program at once:
    // it has nothing to save yet, and a start-up stuck in a measurement is still ended.
    LinuxSystem system;
    TForm1 form(system.services());
    showApplicationTitle(form, QStringLiteral(KESTRA_TITLE));
    const SessionEnd sessionEnd(form, system.terminationRequests(), system.windowSystem());
    const WindowArrival arrival(form, system.windowSystem());
    form.showMaximized();
    const int exitCode = application.exec();
    return form.endingSaveFailed() ? 1 : exitCode;
}
