// The checker over any folder of data files: it reports and never reads
// outside a file, and a folder it passes is one the program's readers read
// whole without an input/output error.
#include "data/checker.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/read_folder.h"

#include <array>

using namespace lumetra;

// Input: the seven locality files and roma.loc, roma.lox and roma.civ as
// parts; a missing part is a missing file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static constexpr std::array<const char*, 10> Files = {
        "localita.loc", "localita.lox", "locacap.cod",   "locacap.cox",   "locapv.cod",
        "locapv.cox",   "cap.pv",       "zone/roma.loc", "zone/roma.lox", "zone/roma.civ"};
    auto parts = fuzz::splitParts(data, size);
    const auto dir = fuzz::scratchFolder() / "checked";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "zone");
    for (std::size_t i = 0; i < Files.size() && i < parts.size(); ++i)
        fuzz::writeFile(dir / Files[i], parts[i]);

    auto report = data::checkFolder(dir);
    if (!report.violations.empty())
        return 0;
    std::vector<std::string> keys;
    for (char c = '0'; c <= 'Z'; ++c)
        keys.emplace_back(1, c);
    if (fuzz::readLocalityFolder(dir, keys, true) != 0 ||
        fuzz::readCity(dir, "roma", keys, true) != 0)
        fuzz::fail("a folder that passes the check gave an input/output error");
    return 0;
}
