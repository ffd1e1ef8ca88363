#pragma once

#include <QIcon>
#include <QString>

// The small images of the glyph buttons and spin buttons, kept as resources under ":/icons":
// shrinkwidth, increasewidth, decreaseheight, increaseheight, startdayofweek, pieslicecolor,
// help, backgroundcolor, calendarfont, spinup, spindown. The name may carry ".svg" or not.
// Each glyph is one icon, made at its first use and kept, so that its images are drawn once.
QIcon glyphIcon(const QString &name);

// Registers the images of this library; call once at start, before the first glyphIcon.
void initWidgetResources();
