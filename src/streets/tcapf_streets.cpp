// The main window's "Zone Postali" item: the street window in its place.
#include "app/capc_state.h"
#include "app/tcapf.h"

#include "common/zone_cities.h"
#include "streets/tzone.h"
#include "toolkit/messages.h"

#include <QFileInfo>
#include <QLabel>

namespace lumetra {

void TCapF::Stradari1Click() {
    QString folder = QString::fromStdString(zoneFolder(s_.ExeDir.toStdString()));
    if (!QFileInfo(folder).isDir()) {
        showMessage("Lumetra", "La directory " + folder + "\r" + "non esiste !", MessageIcon::Stop);
        return;
    }
    // Whichever way the street window ends, the main window comes back.
    struct Restore {
        TCapF* main;
        ~Restore() {
            main->Label1->hide();
            main->show();
        }
    };
    Restore restore{this};
    TZone zone(s_.ExeDir, s_.ScreenPPI, zone_, this);
    hide();
    zone.exec();
}

} // namespace lumetra
