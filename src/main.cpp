#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("ZELKOR");
    QMainWindow w;
    w.setWindowTitle("ZELKOR");
    w.show();
    return app.exec();
}
