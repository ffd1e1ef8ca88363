/*
 * Keeps the error-box title and the test hook in function-local statics. It turns an exception
 * thrown by a handler into one error box, or into a call to the hook when a test has set one.
 */
#include "handlerguard.h"

#include "boxcolors.h"

#include <QApplication>
#include <QMessageBox>

#include <exception>

namespace {

QString &titleStorage()
{
    static QString title;
    return title;
}

ErrorBoxHook &hookStorage()
{
    static ErrorBoxHook hook;
    return hook;
}

} // namespace

QString applicationTitle()
{
    return titleStorage();
}

void setApplicationTitle(const QString &title)
{
    titleStorage() = title;
}

void setErrorBoxHook(ErrorBoxHook hook)
{
    hookStorage() = std::move(hook);
}

void showErrorBox(const QString &message)
{
    const QString text = message + QLatin1Char('.');
    // When a hook is set it replaces the message box entirely, so a test never blocks on a modal
    // box.
    if (hookStorage()) {
        hookStorage()(applicationTitle(), text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, applicationTitle(), text, QMessageBox::Ok,
        QApplication::activeWindow());
    useDesktopColors(box);
    box.exec();
}

void runGuarded(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const std::exception &error) {
        showErrorBox(QString::fromUtf8(error.what()));
    }
}
