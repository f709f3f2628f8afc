#pragma once

#include <sys/types.h>

#include <string>

namespace lumetra {

// What a file that is not a regular one is, for an error that names it:
// "una cartella", "una FIFO", "un socket", "un dispositivo".
std::string fileKind(mode_t mode);

} // namespace lumetra
