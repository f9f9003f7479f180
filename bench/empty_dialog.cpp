// The reference for the window-start benchmark: an empty Qt dialog and nothing else.
#include <QApplication>
#include <QDialog>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle("empty dialog");
    dialog.show();
    return app.exec();
}
