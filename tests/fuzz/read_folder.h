#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The program's readers walked over a folder of data files, for the fuzz
// targets: every input/output error is caught and counted.
namespace lumetra::fuzz {

// The lines of a text: the search keys of an input.
std::vector<std::string> lines(std::string_view text);

// Reads the locality files of dir as the program does: the province table,
// and for each search mode its ordering and index, the run of each search key
// (cut to the mode's key length) with the window of entries from its start
// and their search fields; with whole, every entry of every ordering too.
// Gives the number of input/output errors met.
int readLocalityFolder(const std::filesystem::path& dir, const std::vector<std::string>& searchKeys,
                       bool whole);

// The same for the street files of one city: the index, and the window of
// street rows, with their civic texts, from the start of each search key's
// run; with whole, every street.
int readCity(const std::filesystem::path& dir, const std::string& base,
             const std::vector<std::string>& searchKeys, bool whole);

} // namespace lumetra::fuzz
