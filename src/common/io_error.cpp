/*
 * Builds data-file error messages: the file and what failed, a carriage return, then the remedy
 * line.
 */
#include "common/io_error.h"

namespace lumetra {

const char* const IoErrorRemedy = "Ricostruisci i file dei dati con lumetra-data; se sono "
                                  "cambiati mentre Lumetra era aperto, riavvia Lumetra.";

IoError::IoError(const std::string& file, const std::string& what)
    : std::runtime_error("Errore di I/O su " + file + ": " + what + "\r" + IoErrorRemedy) {}

// For holder x.idx, record 3, Position, value 50, and target y.ord with 40 records, the message
// reads "il record 3 rimanda alla posizione 50, fuori da y.ord (40 record)".
IoError IoError::pointsOutside(const std::string& holder, int record, Pointer kind, int value,
                               const std::string& target, int targetCount) {
    return {holder, "il record " + std::to_string(record) + " rimanda " +
                        (kind == Pointer::Position ? "alla posizione " : "al record ") +
                        std::to_string(value) + ", fuori da " + target + " (" +
                        std::to_string(targetCount) + " record)"};
}

} // namespace lumetra
