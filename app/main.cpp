#include "kstr1.h"
#include "linuxsystem.h"

#include "controls/glyphicons.h"
#include "controls/widgetaccessibility.h"
#include "formsupport/handlerguard.h"
#include "platform/regionalsettings.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    setApplicationTitle(QStringLiteral("Kestra v1.1"));
    // Wayland compositors match the window to its desktop entry, and so to its icon, by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(KESTRA_APP_ID));
    setDecimalSeparator(QLocale::system().decimalPoint().toStdString());
    initWidgetResources();
    initWidgetAccessibility();

    const LinuxSystem system;
    TForm1 form(system.services());
    form.showMaximized();
    return application.exec();
}
