#include "sessionend.h"

#include "kstr1.h"

#include "platform/terminationrequests.h"

#include <QApplication>
#include <QSessionManager>

SessionEnd::SessionEnd(TForm1 &form, TerminationRequests &requests, QObject *parent)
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
    if (m_form.isActivated())
        m_requests.listen();
    else
        connect(&m_form, &TForm1::activationFinished, &m_requests, &TerminationRequests::listen);
}

void SessionEnd::commitData()
{
    m_form.saveForSession();
}

bool SessionEnd::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == qApp && event->type() == QEvent::Quit)
        m_form.saveForEnding();
    return QObject::eventFilter(watched, event);
}
