#pragma once

class QMessageBox;

// A message box reads in the desktop's colours, the text colours included. Opened over a form
// whose layout fixes its text colours in a style sheet, the box would inherit them, black on
// whatever face the desktop gives the box.
void useDesktopColors(QMessageBox &box);
