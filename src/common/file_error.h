#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace lumetra {

// What a system error number means, in Italian, for the messages of
// lumetra-data and lumetra-cerca.
std::string reasonOf(int error);

// A filesystem step that failed: what was being done, to which path and why,
// in one message ("impossibile creare la cartella /x: permesso negato").
class FileError : public std::runtime_error {
public:
    FileError(const std::string& action, const std::filesystem::path& path, int error);
    FileError(const std::string& action, const std::filesystem::path& from,
              const std::filesystem::path& to, int error);

    int error() const { return error_; }

private:
    int error_;
};

} // namespace lumetra
