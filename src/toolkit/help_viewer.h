#pragma once

#include <QString>

#include <functional>

namespace lumetra {

// Opens the help viewer, a window of its own beside the program's windows, on
// the help file's contents page, within the screen's available area; Esc
// closes it. A missing help file is reported in a stop box.
void showHelpContents(const QString& helpFilePath);

// Replaces the help viewer, for example by a recorder in tests and in the
// scenario driver. Returns the handler it replaces; an empty handler brings
// back the viewer.
using HelpHandler = std::function<void(const QString& path)>;
HelpHandler setHelpHandler(HelpHandler handler);

} // namespace lumetra
