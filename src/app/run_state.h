#pragma once

#include "app/info_state.h"
#include "locality/locality_search.h"
#include "streets/street_search.h"

#include <QString>

namespace lumetra {

// What lives for the whole run of the program: the locality search, the
// street search (whose chosen city outlives every street window) and the
// About box's animation. Created by the program entry before the main window
// and handed to it, so that each test starts from fresh state.
struct RunState {
    explicit RunState(const QString& programFolder)
        : folder(programFolder), localities(programFolder), streets(programFolder.toStdString()) {}

    const QString folder; // the program's folder, without the trailing '/'
    LocalitySearch localities;
    StreetSearch streets;
    InfoState about;
};

} // namespace lumetra
