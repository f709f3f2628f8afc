// The program as it starts (the application object, the single-instance
// lock, the main window on the data beside the program), ended after the main
// window's first paint.
#include "first_paint.h"

#include "app/main_window.h"
#include "app/run_state.h"
#include "toolkit/application.h"
#include "toolkit/single_instance.h"

#include <QFileInfo>

int main(int argc, char** argv) {
    lumetra::Application app(argc, argv);
    lumetra::SingleInstanceLock instance(
        QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    if (!instance.admitted())
        return 1;
    lumetra::RunState run(QString::fromLocal8Bit(LUMETRA_PROGRAM_DIR));
    lumetra::MainWindow window(run);
    QuitAfterFirstPaint quit(window);
    window.show();
    return app.exec();
}
