#pragma once

class QWidget;

// Gives each control of a form the pixel size and text colour its layout names in the dynamic
// properties fontPixelSize and textColor (a .ui file stores fonts in points only). The control
// keeps them when the form's own font and colours change later. Plain fonts and palettes, where a
// style sheet would bring the style sheet engine to every control at start-up.
void applyLayoutFonts(QWidget &form);
