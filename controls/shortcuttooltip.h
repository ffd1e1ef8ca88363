#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

#include <functional>

class QWidget;

// A hint followed by the keys that do the same, as a tooltip shows it: "Next Month (PgDown)".
// No keys, the hint alone.
QString toolTipWithShortcuts(const QString &hint, const QList<QKeySequence> &keys);

// Shows the control's keys after its hint whenever its tooltip opens. The control's tooltip
// property stays the hint alone, the name screen readers give the control.
void showShortcutsInToolTip(QWidget *control, std::function<QList<QKeySequence>()> keys);
