#pragma once

class QKeyEvent;
class QWidget;

// Whether the control does something of its own with the key: the arrows, Page Up and Page Down,
// Home and End of a list (also with Shift), the arrows and pages of a spin box, the arrows of a
// spin button, a calendar grid and a radio button. The keys it leaves alone may be the window's.
bool isControlKey(const QWidget *control, const QKeyEvent &key);

// Gives the focused control of the window every key it uses (isControlKey()) before the window's
// shortcuts and buttons' keys, which then answer only from the controls that leave the key alone.
void keepControlKeys(QWidget &window);
