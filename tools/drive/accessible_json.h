#pragma once

#include <QJsonObject>

class QWidget;

namespace lumetra {

// What assistive technology sees of a window: its accessible interfaces as a
// tree, each with its role, name, description, value, states and, for a
// table, its rows, columns, headers, selected rows and the row of its focused
// cell as a screen reader reads it, for a text its attributes. Every named
// control carries its object name.
QJsonObject accessibleJson(QWidget* window);

} // namespace lumetra
