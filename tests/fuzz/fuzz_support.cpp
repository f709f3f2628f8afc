/*
 * Helpers shared by the fuzz targets: they split one input into parts that are views into the
 * caller's bytes, create a single scratch folder on the first call to scratchFolder, write files,
 * and snapshot folders so they can be compared. The scratch folder is removed by a static
 * destructor at normal exit. Because fail calls abort, which runs no destructors, the folder is
 * left in place after a broken property.
 */
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace lumetra::fuzz {
namespace fs = std::filesystem;
namespace {

class Scratch {
public:
    Scratch() {
        // Memory-backed where the system has it: the targets write files on
        // every run.
        fs::path base =
            fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "lumetra-fuzz-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so pattern becomes the path of the folder it
        // created.
        if (!::mkdtemp(pattern.data()))
            fail("cannot create a scratch folder");
        path_ = pattern;
    }
    ~Scratch() {
        // The error_code overload is used so a failed removal never throws from the destructor.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

} // namespace

std::vector<std::string_view> splitParts(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> parts;
    for (;;) {
        // "a\n@@\nb" gives "a" and "b". A trailing separator adds an empty last part, and an empty
        // input gives one empty part.
        auto end = input.find(PartSeparator);
        parts.push_back(input.substr(0, end));
        if (end == std::string_view::npos)
            return parts;
        input.remove_prefix(end + PartSeparator.size());
    }
}

const fs::path& scratchFolder() {
    static Scratch scratch;
    return scratch.path();
}

void writeFile(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failure to open or to write also leaves the stream failed, so this single test catches all
    // three.
    if (!out.flush())
        fail("cannot write " + file.string());
}

std::map<std::string, std::string> snapshot(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        // Directories and other entries are skipped, so an empty directory never makes two
        // snapshots differ.
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[fs::relative(entry.path(), dir).string()] = bytes.str();
    }
    return files;
}

void fail(const std::string& what) {
    std::fprintf(stderr, "property broken: %s\n", what.c_str());
    std::abort();
}

} // namespace lumetra::fuzz
