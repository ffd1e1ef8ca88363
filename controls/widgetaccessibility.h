#pragma once

#include <QVariant>

#include <functional>

class QAccessibleEvent;
class QWidget;

// Lets screen readers name and read the painted widgets of this library. Call once at start,
// after the application object exists and before the first form is made.
void initWidgetAccessibility();

// Tells screen readers that a painted widget now shows another value: its value and its
// description (the value in words) have changed.
void announceValueChange(QWidget *widget, const QVariant &value);

// Lets a test see those announcements too: Qt passes them on only while a screen reader
// listens, and none listens to a test.
using AnnouncementHook = std::function<void(QAccessibleEvent *event)>;
void setAnnouncementHook(AnnouncementHook hook);
