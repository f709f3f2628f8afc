#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace lumetra {

// Windows-1252 bytes from a data file, as the screen shows them: each byte
// becomes its character through a table, with no text in between.
QString fromDisk(std::string_view bytes);

// Screen text as the Windows-1252 bytes the data files hold; a character that
// Windows-1252 cannot encode becomes a NUL byte, which no stored text holds.
std::string toDisk(const QString& text);

// text in capitals as far as the data files can hold them: a letter whose
// capital Windows-1252 lacks (µ, whose capital is Greek) or that has no single
// capital (ß) stays as it is.
QString capitalsOnDisk(const QString& text);

} // namespace lumetra
