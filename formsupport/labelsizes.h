#pragma once

class QWidget;

// Widens and heightens each label of a form that is too small for its text in the fonts of this
// machine (the layout was measured with other fonts), never shrinking one: a label keeps its
// place and its stored size wherever the text fits. Word-wrapped labels keep their width.
void growLabelsToTheirText(QWidget &form);
