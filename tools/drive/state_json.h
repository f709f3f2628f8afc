#pragma once

#include <QJsonObject>

namespace lumetra {

class TCapF;
struct CapcState;
struct InfoState;
struct ZonecState;

// What the windows show and hold, keyed by the names of their controls and
// state: the main window always, the street window and the About box while
// they are open.
QJsonObject stateJson(TCapF& main, CapcState& state, ZonecState& zoneState, InfoState& infoState);

} // namespace lumetra
