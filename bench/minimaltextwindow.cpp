// A second floor for the start-up benchmark: the empty window with one line of text, so that
// it pays what any window showing text pays once (the font configuration and the font database).
#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QLabel window(QStringLiteral("Kestra"));
    window.setWindowTitle(QStringLiteral("Kestra"));
    window.showMaximized();
    return application.exec();
}
