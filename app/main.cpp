#include "kstr1.h"
#include "linuxsystem.h"

#include "platform/regionalsettings.h"
#include "platform/widgets/glyphicons.h"
#include "platform/widgets/handlerguard.h"
#include "platform/widgets/widgetaccessibility.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    setApplicationTitle(QStringLiteral("Kestra v1.1"));
    setDecimalSeparator(QLocale::system().decimalPoint().toStdString());
    initWidgetResources();
    initWidgetAccessibility();

    const LinuxSystem system;
    TForm1 form(system.services());
    form.showMaximized();
    return application.exec();
}
