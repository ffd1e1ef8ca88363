#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <utility>

// The one place where an error raised by a handler is caught. The error box shows the
// message followed by "." under the application title, and the program goes on in the
// state the handler reached.

// The title of the error boxes and of the program in the task list.
QString applicationTitle();
void setApplicationTitle(const QString &title);

// Shows the error box (or hands it to the hook that a test has set).
void showErrorBox(const QString &message);

// Lets a test see the error boxes instead of a person: called with title and text.
using ErrorBoxHook = std::function<void(const QString &title, const QString &text)>;
void setErrorBoxHook(ErrorBoxHook hook);

// Runs a handler; an exception it throws reaches the error box.
void runGuarded(const std::function<void()> &handler);

// Connects a signal to a handler of a form, through the guard.
template<typename Sender, typename Signal, typename Form, typename Handler>
QMetaObject::Connection connectHandler(Sender *sender, Signal signal, Form *form, Handler handler)
{
    return QObject::connect(sender, signal, form,
        [form, handler] { runGuarded([form, handler] { (form->*handler)(); }); });
}
