/*
 * Builds the one-line MissingData error from a program message, and finds the executable's folder
 * through /proc/self/exe with its links followed.
 */
#include "cerca/data_folder.h"

#include <algorithm>
#include <filesystem>

namespace lumetra::cerca {

const char* const LocalitiesMissing =
    "Il database delle località\r(localita.loc)\rè mancante!\rApplicazione non eseguibile.";

MissingData missingData(const std::string& folder, const char* message) {
    std::string line = message;
    // Each carriage return becomes a space, so the message fits on one line.
    std::replace(line.begin(), line.end(), '\r', ' ');
    return MissingData(folder + ": " + line);
}

std::string programFolder() {
    return std::filesystem::canonical("/proc/self/exe").parent_path().string();
}

} // namespace lumetra::cerca
