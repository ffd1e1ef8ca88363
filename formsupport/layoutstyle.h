#pragma once

class QStyle;
class QWidget;

// Whether the style paints a button's face in the button's own palette. Some styles paint faces
// of their own (Adwaita-Dark paints every face dark, whatever the palette says).
bool paintsWithPalette(QStyle *style);

// A form whose layout fixes its colours is painted, with all its controls, by a style that
// paints with the palette it is given: under a style with faces of its own, the layout's fixed
// captions would stand on faces the layout never chose. Call once the form has its controls.
void useLayoutStyle(QWidget &form);
