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

// Tells a screen reader the outcome of a command where the keyboard focus is in the window,
// also when the command changed other controls: an announcement where the toolkit has one,
// else a new description of the focused control (of a list's current item), which readers
// speak for the focused object. A control's own description comes back when it loses the focus.
void announceAtFocus(QWidget *window, const QString &text);

// Lets a test see those announcements too: Qt passes them on only while a screen reader
// listens, and none listens to a test.
using AnnouncementHook = std::function<void(QAccessibleEvent *event)>;
void setAnnouncementHook(AnnouncementHook hook);
