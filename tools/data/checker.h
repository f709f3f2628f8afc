#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace lumetra::data {

struct CheckReport {
    std::vector<std::string> violations; // "<file> record <n>: <what>" or "<file>: <what>"
    std::string summary;                 // what was checked
};

// Checks the invariants that the program's readers rely on, in a folder of
// data files built by any means: the seven locality files and, for every city
// whose street file or index is present in dir/zone, its street file, index
// and civic-numbers file. Damaged files are reported, never read outside
// their bounds. Record numbers in the messages are 1-based, like Num.
CheckReport checkFolder(const std::filesystem::path& dir);

// The violations alone: empty when the folder is sound.
inline std::vector<std::string> check(const std::filesystem::path& dir) {
    return checkFolder(dir).violations;
}

} // namespace lumetra::data
