#include "sessionend.h"

#include "kstr1.h"

#include <QApplication>
#include <QSessionManager>

SessionEnd::SessionEnd(TForm1 &form, QObject *parent)
    : QObject(parent)
    , m_form(form)
{
    // The session manager's Die follows as a Quit, which closes the window.
    connect(
        qApp, &QGuiApplication::commitDataRequest, this,
        [this](QSessionManager &) { m_form.saveForEnding(); }, Qt::DirectConnection);
    // A Quit from the window system closes every window, this one without waiting for a save.
    qApp->installEventFilter(this);
    // A signal ends every event loop, the modal windows' ones too.
    connect(&m_signals, &TerminationSignals::received, this,
        [this] { QCoreApplication::exit(m_form.saveForEnding() ? 0 : 1); });
}

bool SessionEnd::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == qApp && event->type() == QEvent::Quit)
        m_form.saveForEnding();
    return QObject::eventFilter(watched, event);
}
