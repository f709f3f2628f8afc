#pragma once

#include <QJsonObject>

namespace lumetra {

class TCapF;
struct CapcState;
struct ZonecState;

// What the windows show and hold, keyed by the names of their controls and
// state: the main window always, the street window while it is open.
QJsonObject stateJson(TCapF& main, CapcState& state, ZonecState& zoneState);

} // namespace lumetra
