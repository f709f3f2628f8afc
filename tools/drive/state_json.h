#pragma once

#include <QJsonObject>

namespace lumetra {

class MainWindow;
struct RunState;

// What the windows show and hold, keyed by the names of their controls and
// state: the main window always, the street window, the About box and a
// detail sheet while they are open.
QJsonObject stateJson(MainWindow& main, const RunState& run);

} // namespace lumetra
