#include "glyphicons.h"

QIcon glyphIcon(const QString &name)
{
    const QString fileName
        = name.endsWith(QLatin1String(".svg")) ? name : name + QLatin1String(".svg");
    return QIcon(QLatin1String(":/icons/") + fileName);
}

void initWidgetResources()
{
    // Q_INIT_RESOURCE declares a function of the global namespace, so it stays out of any
    // namespace; registering twice would list every image twice.
    static const bool registered = [] {
        Q_INIT_RESOURCE(controls);
        return true;
    }();
    Q_UNUSED(registered);
}
