#pragma once

class QWidget;

// Gives each control of a form the pixel size and text colour its layout names in the dynamic
// properties fontPixelSize and textColor (a .ui file stores fonts in points only). The control
// keeps them when the form's own font and colours change later. Plain fonts and palettes, where a
// style sheet would bring the style sheet engine to every control at start-up. A colour that
// would not read on the face it is drawn on (4.5:1) is darkened just as far as it takes.
void applyLayoutFonts(QWidget &form);
