#include "boxcolors.h"

#include <QApplication>
#include <QMessageBox>

void useDesktopColors(QMessageBox &box)
{
    // The box's own style sheet outweighs those of the windows it opens over.
    const QPalette desktop = QApplication::palette(&box);
    box.setStyleSheet(QStringLiteral("QLabel { color: %1; } QPushButton { color: %2; }")
                          .arg(desktop.color(QPalette::WindowText).name(),
                              desktop.color(QPalette::ButtonText).name()));
}
