#pragma once

#include <QString>

class QWidget;

// Names the program where the desktop shows it for the application: the caption of the error
// boxes, the application's display name (task lists, screen readers) and the icon name of the
// main window (under its icon when it is minimised). Window titles stay exactly as the forms
// give them, although Qt would add the display name to each.
void showApplicationTitle(QWidget &mainWindow, const QString &title);
