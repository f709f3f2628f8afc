// The locality files as the program reads them, every one of them fuzzed:
// the orderings leading into localita.loc, the prefix indexes leading into
// the orderings, and the province table. Damage is an input/output error,
// never a crash or a read outside a file.
#include "fuzz/fuzz_support.h"
#include "fuzz/read_folder.h"

#include <array>

using namespace lumetra;

// Input: localita.loc, localita.lox, locacap.cod, locacap.cox, locapv.cod,
// locapv.cox, cap.pv and the search keys, one a line, as parts; a missing
// part is a missing file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static constexpr std::array<const char*, 7> Files = {
        "localita.loc", "localita.lox", "locacap.cod", "locacap.cox",
        "locapv.cod",   "locapv.cox",   "cap.pv"};
    auto parts = fuzz::splitParts(data, size);
    const auto dir = fuzz::scratchFolder() / "localities";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    for (std::size_t i = 0; i < Files.size() && i < parts.size(); ++i)
        fuzz::writeFile(dir / Files[i], parts[i]);
    auto keys = parts.size() > Files.size() ? fuzz::lines(parts[Files.size()])
                                            : std::vector<std::string>{"A", "00", "RM"};
    fuzz::readLocalityFolder(dir, keys, true);
    return 0;
}
