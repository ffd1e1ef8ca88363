#include "sessionend.h"

#include "kstr1.h"

#include "platform/inifile.h"
#include "platform/terminationrequests.h"

#include <QApplication>
#include <QSemaphore>
#include <QSessionManager>
#include <QThread>
#include <QWindow>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

SessionEnd *displayWatch = nullptr;
QtMessageHandler previousMessageHandler = nullptr;

// What the toolkit writes to standard error once the connection to the X server or the Wayland
// compositor has broken; it ends the program right after.
bool saysDisplayLost(const QString &message)
{
    static const QLatin1String lost[] = {
        QLatin1String("The X11 connection broke"),
        QLatin1String("The Wayland connection broke"),
        QLatin1String("The Wayland connection experienced a fatal error"),
    };
    return std::any_of(std::begin(lost), std::end(lost),
        [&message](QLatin1String start) { return message.startsWith(start); });
}

void watchForDisplayLoss(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (previousMessageHandler)
        previousMessageHandler(type, context, message);
    if (!displayWatch || !saysDisplayLost(message))
        return;
    if (QThread::currentThread() == displayWatch->thread()) {
        displayWatch->displayLost();
        return;
    }
    // The toolkit's own thread ends the program as soon as this returns. The window belongs to
    // the main thread, which saves meanwhile, for as long as a save may wait for its lock.
    const auto saved = std::make_shared<QSemaphore>();
    QMetaObject::invokeMethod(
        displayWatch,
        [end = displayWatch, saved] {
            end->displayLost();
            saved->release();
        },
        Qt::QueuedConnection);
    saved->tryAcquire(1, 2 * IniFileEdit::DefaultLockWait);
}

} // namespace

SessionEnd::SessionEnd(
    TForm1 &form, TerminationRequests &requests, WindowSystem *windowSystem, QObject *parent)
    : QObject(parent)
    , m_form(form)
    , m_requests(requests)
{
    // At a checkpoint as before a logout. A logout that goes ahead follows with the session
    // manager's Die, which arrives as a Quit.
    connect(
        qApp, &QGuiApplication::commitDataRequest, this,
        [this](QSessionManager &) { commitData(); }, Qt::DirectConnection);
    // A Quit from the window system closes every window, this one without waiting for a save.
    qApp->installEventFilter(this);
    // A request ends every event loop, the modal windows' ones too.
    connect(&m_requests, &TerminationRequests::received, this,
        [this] { QCoreApplication::exit(m_form.saveForEnding() ? 0 : 1); });
    if (windowSystem)
        connect(windowSystem, &WindowSystem::windowDestroyed, this, &SessionEnd::windowDestroyed);
    if (m_form.isActivated())
        m_requests.listen();
    else
        connect(&m_form, &TForm1::activationFinished, &m_requests, &TerminationRequests::listen);
    displayWatch = this;
    previousMessageHandler = qInstallMessageHandler(watchForDisplayLoss);
}

SessionEnd::~SessionEnd()
{
    qInstallMessageHandler(previousMessageHandler);
    displayWatch = nullptr;
}

void SessionEnd::commitData()
{
    m_form.saveForSession();
}

void SessionEnd::windowDestroyed(WindowSystem::WindowId window)
{
    // The toolkit also hears of the windows it destroys itself, which it no longer has.
    const QWindow *own = m_form.windowHandle();
    if (!own || !own->handle() || own->winId() != window)
        return;
    QCoreApplication::exit(m_form.saveForEnding() ? 0 : 1);
}

void SessionEnd::displayLost()
{
    // The toolkit's threads may each find the connection broken.
    if (std::exchange(m_displayLost, true))
        return;
    m_form.saveForSession();
}

bool SessionEnd::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == qApp && event->type() == QEvent::Quit)
        m_form.saveForEnding();
    return QObject::eventFilter(watched, event);
}
