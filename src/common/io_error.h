#pragma once

#include <stdexcept>
#include <string>

namespace lumetra {

// An input/output error on a data file: a missing or short record, a position
// outside the file, a damaged value. It names the file and what failed, and
// ends the event being handled; the application reports it in its error box.
class IoError : public std::runtime_error {
public:
    IoError(const std::string& file, const std::string& what)
        : std::runtime_error("Errore di I/O su " + file + ": " + what) {}
};

} // namespace lumetra
