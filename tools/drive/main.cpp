// lumetra-drive DIR: runs the program's windows on DIR as the program's
// folder, driven by the actions on standard input (see the README).
#include "app/capc_state.h"
#include "app/info_state.h"
#include "app/tcapf.h"
#include "drive/driver.h"
#include "streets/zonec_state.h"
#include "toolkit/application.h"
#include "toolkit/timer.h"

#include <QDir>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: lumetra-drive DIR < actions\n", stderr);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    lumetra::Application app(argc, argv);
    // The timers run only when the script moves the time on.
    lumetra::Timer::setVirtualTime(true);
    lumetra::CapcState state(QDir(QString::fromLocal8Bit(argv[1])).absolutePath());
    lumetra::ZonecState zoneState;
    lumetra::InfoState infoState;
    lumetra::Driver driver(state, zoneState, infoState);
    lumetra::TCapF main(state, zoneState, infoState);
    if (main.terminated()) {
        std::puts("{\"terminated\":true}");
        return 0;
    }
    main.show();
    driver.attach(main);
    int status = app.exec();
    if (main.terminated() && !driver.scriptEnded())
        std::puts("{\"terminated\":true}");
    return status;
}
