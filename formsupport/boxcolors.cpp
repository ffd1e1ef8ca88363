#include "boxcolors.h"

#include <QApplication>
#include <QMessageBox>

void useDesktopColors(QMessageBox &box)
{
    // The box's own style sheet outweighs those of the windows it opens over.
    const QPalette desktop = QApplication::palette(&box);
    const QString text = desktop.color(QPalette::WindowText).name();
    const QString buttonText = desktop.color(QPalette::ButtonText).name();
    const QString sheet = QStringLiteral("QLabel { color: %1; } QPushButton { color: %2; }");
    box.setStyleSheet(sheet.arg(text, buttonText));
}
