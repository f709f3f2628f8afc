#pragma once

#include <functional>

class QWidget;

namespace lumetra {

// Runs handler on each click of the left button on widget: pressed over it
// and released over it. The press and release go no further.
void setOnClick(QWidget* widget, std::function<void()> handler);

} // namespace lumetra
