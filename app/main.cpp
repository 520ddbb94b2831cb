#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName("Orvanel");

    QMainWindow window;
    window.setWindowTitle("Orvanel 0.812");
    window.resize(640, 480);
    window.show();
    return app.exec();
}
