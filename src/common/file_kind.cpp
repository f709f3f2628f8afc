/*
 * Names the kind of a file that is not regular from its stat mode bits, testing folder, FIFO,
 * socket, then devices.
 */
#include "common/file_kind.h"

#include <sys/stat.h>

namespace lumetra {

std::string fileKind(mode_t mode) {
    if (S_ISDIR(mode))
        return "una cartella";
    if (S_ISFIFO(mode))
        return "una FIFO";
    if (S_ISSOCK(mode))
        return "un socket";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "un dispositivo";
    return "un file speciale";
}

} // namespace lumetra
