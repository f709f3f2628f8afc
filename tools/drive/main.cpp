// lumetra-drive DIR: runs the program's windows on DIR as the program's
// folder, driven by the actions on standard input (see the README).
#include "app/main_window.h"
#include "app/run_state.h"
#include "drive/driver.h"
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
    lumetra::RunState run(QDir(QString::fromLocal8Bit(argv[1])).absolutePath());
    lumetra::Driver driver(run);
    lumetra::MainWindow main(run);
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
