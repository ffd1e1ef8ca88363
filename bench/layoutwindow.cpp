// A third floor for the start-up benchmark: Kestra's main window as its layout file builds it,
// with its glyphs, maximised and titled "Kestra", and nothing filled in or read from the system:
// what the toolkit itself takes to show these controls in these fonts.
#include "ui_kstr1.h"

#include "controls/glyphicons.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    initWidgetResources();
    QWidget window;
    Ui::TForm1 layout;
    layout.setupUi(&window);
    const auto buttons = window.findChildren<QPushButton *>();
    for (QPushButton *button : buttons) {
        const QString glyph = button->property("glyph").toString();
        if (!glyph.isEmpty())
            button->setIcon(glyphIcon(glyph));
    }
    window.setWindowTitle(QStringLiteral("Kestra"));
    window.showMaximized();
    return application.exec();
}
