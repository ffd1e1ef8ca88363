#pragma once

#include <QColor>
#include <QPalette>

// The contrast ratio of two colours as the web's accessibility guidelines measure it: 1 for the
// same colour up to 21 for black on white.
double contrastRatio(const QColor &first, const QColor &second);

// Black or white, whichever reads better on the background.
QColor readableTextOn(const QColor &background);

// The colour itself when it reads on the background at the ratio given, or else the colour
// moved towards black or white, whichever reads better there, just far enough to read.
QColor readableColorOn(const QColor &color, const QColor &background, double ratio = 4.5);

// The window text of a form whose layout fixes its colours: the desktop's own window text, or
// black where that cannot be read on the layout's silver (the light text of a dark desktop). It
// never follows the form's colour, which the user chooses.
QColor layoutWindowText(const QColor &desktopWindowText);

// The palette of a form whose layout fixes its colours: the layout's light faces, white fields
// and black text, with the given window colour and layoutWindowText() of the desktop's window
// text. A form that takes it shows its fixed captions on the faces the layout meant, whatever
// palette or style the desktop gives the rest of the program.
QPalette layoutPalette(const QColor &window, const QColor &desktopWindowText);
// The same with the application's window text.
QPalette layoutPalette(const QColor &window);
