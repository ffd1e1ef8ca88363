/*
 * Holds back the toolkit's log messages while a DisplayOpening object is alive by installing its
 * own message handler, and turns the toolkit's fatal failure to reach a window system into one
 * line on standard error and exit code 1. endWaiting, reached from end, the destructor or any
 * other fatal message, puts the previous handler back and replays the held messages in the order
 * they came, each with its own context.
 */
#include "displayopening.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

// The context's strings are the toolkit's own constants; they outlive the wait.
struct WaitingMessage
{
    QtMsgType type;
    const char *file;
    int line;
    const char *function;
    const char *category;
    QString text;
};

QtMessageHandler previousHandler = nullptr;
// True only between construction and the first endWaiting, so ending a second time does nothing.
bool opening = false;

QList<WaitingMessage> &waitingMessages()
{
    static QList<WaitingMessage> messages;
    return messages;
}

void handleWhileOpening(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // The toolkit aborts here when no window system could be reached.
    if (type == QtFatalMsg && text.contains(QLatin1String("platform plugin"))) {
        std::fputs(noDisplayMessage(), stderr);
        std::fputc('\n', stderr);
        std::fflush(stderr);
        // _Exit ends at once, without running exit handlers or static destructors.
        std::_Exit(1);
    }
    // Any other fatal message first replays the held ones, so they come out before it.
    if (type == QtFatalMsg) {
        DisplayOpening::endWaiting();
        qt_message_output(type, context, text);
        return;
    }
    waitingMessages().append(
        {type, context.file, context.line, context.function, context.category, text});
}

} // namespace

const char *noDisplayMessage()
{
    return "kestra: no display could be opened; start Kestra in a desktop session, or in a "
           "virtual X server with: xvfb-run -a kestra";
}

DisplayOpening::DisplayOpening()
{
    opening = true;
    previousHandler = qInstallMessageHandler(handleWhileOpening);
}

DisplayOpening::~DisplayOpening()
{
    end();
}

void DisplayOpening::end()
{
    endWaiting();
}

void DisplayOpening::endWaiting()
{
    if (!opening)
        return;
    opening = false;
    qInstallMessageHandler(previousHandler);
    // The list is swapped out for an empty one before the replay.
    const QList<WaitingMessage> messages = std::exchange(waitingMessages(), {});
    for (const WaitingMessage &message : messages) {
        const QMessageLogContext context(
            message.file, message.line, message.function, message.category);
        qt_message_output(message.type, context, message.text);
    }
}
