#pragma once

class QWidget;

// Makes the radio buttons of a group one stop of the Tab key, at the checked button, as the
// classic dialogs did; the arrow keys still move within the group, and the mouse still
// focuses any of them. Without a checked button the first one is the stop.
void makeOneTabStop(QWidget *group);
