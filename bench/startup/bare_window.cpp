// The baseline of the start-up benchmark: a bare Qt window with a line edit
// and an eight-row table, ended after its first paint.
#include "first_paint.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLineEdit);
    layout->addWidget(new QTableWidget(8, 3));
    QuitAfterFirstPaint quit(window);
    window.show();
    return app.exec();
}
