// Lumetra: Italian postal codes (C.A.P.) by locality, postal code, province
// and, for the large cities, by street.
#include "app/capc_state.h"
#include "app/info_state.h"
#include "app/tcapf.h"
#include "streets/zonec_state.h"
#include "toolkit/application.h"
#include "toolkit/single_instance.h"

#include <QFileInfo>

int main(int argc, char** argv) {
    lumetra::Application app(argc, argv);
    // One copy of the program at a time: a second one ends at once, silently.
    lumetra::SingleInstanceLock instance(
        QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    if (!instance.admitted())
        return 0;

    lumetra::CapcState state(QCoreApplication::applicationDirPath());
    lumetra::ZonecState zoneState;
    lumetra::InfoState infoState;
    lumetra::TCapF window(state, zoneState, infoState);
    if (window.terminated())
        return 0;
    window.show();
    return app.exec();
}
