#include "applicationtitle.h"

#include "formsupport/handlerguard.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace {

// Qt hands the window system "<title> — <display name>" while a display name is set, and the
// title alone while it is not: each window's title is handed over again, without it, whenever
// the window is shown or its title changes.
class PlainWindowTitles : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::WindowTitleChange) {
            auto *widget = qobject_cast<QWidget *>(watched);
            if (widget && widget->isWindow() && widget->windowHandle())
                handOverPlainTitle(*widget->windowHandle());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static void handOverPlainTitle(QWindow &window)
    {
        const QString displayName = QGuiApplication::applicationDisplayName();
        QGuiApplication::setApplicationDisplayName(QString());
        window.setTitle(window.title());
        QGuiApplication::setApplicationDisplayName(displayName);
    }
};

} // namespace

void showApplicationTitle(QWidget &mainWindow, const QString &title)
{
    setApplicationTitle(title);
    static auto *const plainTitles = new PlainWindowTitles(qApp);
    qApp->installEventFilter(plainTitles);
    QGuiApplication::setApplicationDisplayName(title);
    mainWindow.setWindowIconText(title);
}
