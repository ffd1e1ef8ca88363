#include "glyphicons.h"

#include "svgiconengine.h"

#include <QCoreApplication>
#include <QHash>

namespace {

QHash<QString, QIcon> &iconStorage()
{
    static QHash<QString, QIcon> icons;
    return icons;
}

void dropIcons()
{
    iconStorage().clear();
}

} // namespace

QIcon glyphIcon(const QString &name)
{
    const QString fileName
        = name.endsWith(QLatin1String(".svg")) ? name : name + QLatin1String(".svg");
    // Each new icon from an SVG file fills the pixmap cache anew at every size it is drawn in;
    // one icon per glyph is drawn from the cache after its first painting.
    QHash<QString, QIcon> &icons = iconStorage();
    auto found = icons.constFind(fileName);
    if (found == icons.constEnd()) {
        // The icons' pixmaps must not outlive the application object, so they go with it.
        if (icons.isEmpty())
            qAddPostRoutine(dropIcons);
        found = icons.insert(
            fileName, QIcon(new SvgIconEngine(QLatin1String(":/icons/") + fileName)));
    }
    return *found;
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
