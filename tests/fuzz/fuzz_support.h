#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// What the fuzz targets share: splitting one input into the files of a data
// folder, a scratch folder for the run, and failing loudly.
namespace lumetra::fuzz {

// The separator between the parts of an input.
inline constexpr std::string_view PartSeparator = "\n@@\n";

// The parts of an input, in order; an input without a separator is one part.
std::vector<std::string_view> splitParts(const std::uint8_t* data, std::size_t size);

// A folder of its own for the whole run, removed when the run ends.
const std::filesystem::path& scratchFolder();

void writeFile(const std::filesystem::path& file, std::string_view bytes);

// Every file under dir, by its path relative to dir, with its contents.
std::map<std::string, std::string> snapshot(const std::filesystem::path& dir);

// Reports a broken property and aborts, so that the fuzzer keeps the input.
[[noreturn]] void fail(const std::string& what);

} // namespace lumetra::fuzz
