#pragma once

#include <QVariant>

#include <functional>

class QAccessibleEvent;
class QWidget;

// Lets screen readers name and read the painted widgets of this library. Call once at start,
// after the application object exists and before the first form is made.
void initWidgetAccessibility();

// Tells screen readers that a painted widget now shows another value: its description (the
// value in words) has changed.
void announceValueChange(QWidget *widget);

// Tells a screen reader the outcome of a command, once, whichever control has the focus, and
// without renaming or redescribing any control: the toolkit's announcement where it has one
// (Qt 6.8), else a notification that appears and that readers speak as it appears.
void announceOutcome(QWidget *window, const QString &text);

// Lets a test see those announcements too: Qt passes them on only while a screen reader
// listens, and none listens to a test.
using AnnouncementHook = std::function<void(QAccessibleEvent *event)>;
void setAnnouncementHook(AnnouncementHook hook);

// What a reader is told by an event of announceOutcome, or nothing for any other event.
QString announcedText(QAccessibleEvent *event);
