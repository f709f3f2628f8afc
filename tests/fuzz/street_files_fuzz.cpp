// A city's street files as the program reads them: the index leading into
// the street file, each street's Civ leading into the civic-numbers file.
// Damage is an input/output error, never a crash or a read outside a file.
#include "fuzz/fuzz_support.h"
#include "fuzz/read_folder.h"

#include <array>

using namespace lumetra;

// Input: roma.loc, roma.lox, roma.civ and the search keys, one a line, as
// parts; a missing part is a missing file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static constexpr std::array<const char*, 3> Files = {"zone/roma.loc", "zone/roma.lox",
                                                         "zone/roma.civ"};
    auto parts = fuzz::splitParts(data, size);
    const auto dir = fuzz::scratchFolder() / "streets";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "zone");
    for (std::size_t i = 0; i < Files.size() && i < parts.size(); ++i)
        fuzz::writeFile(dir / Files[i], parts[i]);
    auto keys = parts.size() > Files.size() ? fuzz::lines(parts[Files.size()])
                                            : std::vector<std::string>{"A", "VIA"};
    fuzz::readCity(dir, "roma", keys, true);
    return 0;
}
