// The program as it starts (the application object, the single-instance
// lock, the main window on the data beside the program), ended after the main
// window's first paint.
#include "first_paint.h"

#include "app/capc_state.h"
#include "app/info_state.h"
#include "app/tcapf.h"
#include "streets/zonec_state.h"
#include "toolkit/application.h"
#include "toolkit/single_instance.h"

#include <QFileInfo>

int main(int argc, char** argv) {
    lumetra::Application app(argc, argv);
    lumetra::SingleInstanceLock instance(
        QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    if (!instance.admitted())
        return 1;
    lumetra::CapcState state(QString::fromLocal8Bit(LUMETRA_PROGRAM_DIR));
    lumetra::ZonecState zoneState;
    lumetra::InfoState infoState;
    lumetra::TCapF window(state, zoneState, infoState);
    QuitAfterFirstPaint quit(window);
    window.show();
    return app.exec();
}
