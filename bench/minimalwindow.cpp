// The toolkit's floor for the start-up benchmark: an empty maximised Qt window titled "Kestra".
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Kestra"));
    window.showMaximized();
    return application.exec();
}
