#pragma once

#include "common/cp1252.h"

#include <QString>

#include <string>
#include <string_view>

namespace lumetra {

// Windows-1252 bytes from a data file, as the screen shows them.
inline QString fromDisk(std::string_view bytes) {
    return QString::fromStdString(cp1252ToUtf8(bytes));
}

// Screen text as the Windows-1252 bytes the data files hold; a character that
// Windows-1252 cannot encode becomes a NUL byte, which no stored text holds.
std::string toDisk(const QString& text);

} // namespace lumetra
