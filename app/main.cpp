#include "kstr1.h"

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

    SystemClock clock;
    SystemServices services;
    services.clock = &clock;

    TForm1 form(services);
    form.showMaximized();
    return application.exec();
}
