#pragma once

class QFont;

// Font sizes as the class library's fonts and the settings file keep them: a positive size is
// in points, a negative one is the height of the characters in pixels (-13 gives 13-pixel
// characters), and 0 or -1 leave the font at the size it has.
void applyFontSize(QFont &font, int size);

// The size of a font in points, as the class library reports it: a font sized in pixels counts
// at the classic 96 pixels per inch, rounded as MulDiv rounds.
int fontSizeOf(const QFont &font);
