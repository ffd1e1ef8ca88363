#include "kstr1.h"

#include "platform/linux/linuxdosservices.h"
#include "platform/linux/linuxdriveletters.h"
#include "platform/linux/linuxdrivequeries.h"
#include "platform/linux/linuxprocessorprobe.h"
#include "platform/linux/linuxsystemresources.h"
#include "platform/linux/systemclock.h"
#include "platform/regionalsettings.h"
#include "platform/widgets/glyphicons.h"
#include "platform/widgets/handlerguard.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    setApplicationTitle(QStringLiteral("Kestra v1.1"));
    setDecimalSeparator(QLocale::system().decimalPoint().toStdString());
    initWidgetResources();

    // The system services live as long as the program.
    SystemClock clock;
    LinuxDriveLetters driveLetters;
    LinuxDosServices dos(driveLetters);
    LinuxDriveQueries drives;
    LinuxSystemResources resources;
    LinuxProcessorProbe processor;
    SystemServices services;
    services.clock = &clock;
    services.dos = &dos;
    services.drives = &drives;
    services.resources = &resources;
    services.processor = &processor;

    TForm1 form(services);
    form.showMaximized();
    return application.exec();
}
