// A city's street source from any civic-number file: whatever `civici`
// writes, `build --zone` builds, and what fails writes nothing.
#include "data/builder.h"
#include "data/checker.h"
#include "data/civici.h"
#include "fuzz/fuzz_support.h"

using namespace lumetra;
namespace fs = std::filesystem;

// Input: a civic-number file, read as Torino's and as Bologna's.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path root = fuzz::scratchFolder();
    const fs::path file = root / "civici.csv";
    const fs::path source = root / "stradari";
    const fs::path output = root / "lumetra";
    fuzz::writeFile(file, std::string_view(reinterpret_cast<const char*>(data), size));
    for (const char* city : {"torino", "bologna"}) {
        fs::remove_all(source);
        fs::remove_all(output);
        fs::create_directories(output);
        const auto written = data::writeStreetSource(city, file, source);
        if (!written.ok) {
            if (fs::exists(source))
                fuzz::fail("a civic-number file that failed wrote something");
            continue;
        }
        const auto built = data::build(source, output, data::BuildScope::Streets);
        if (!built.ok)
            fuzz::fail("what civici wrote does not build: " +
                       (built.errors.empty() ? std::string() : built.errors.front()));
    }
    return 0;
}
