#pragma once

#include <QObject>

// Requests from outside the program that it end (on Linux SIGTERM, SIGINT and SIGHUP). Until
// listen() a request ends the program at once, whatever it is doing: it has nothing of the user's
// to keep yet. From listen() on, every request arrives as received() through the event loop, and
// the program ends itself once it has kept what it holds; a second request changes nothing.
class TerminationRequests : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // From now on requests wait for the event loop rather than ending the program.
    virtual void listen() = 0;

Q_SIGNALS:
    void received(int request);
};
