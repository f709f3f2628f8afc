// Reads of mapped memory that a file truncated underneath would end with a
// bus error: the guard turns it into a failed read, not the end of the
// program.
#include "common/guarded_read.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <filesystem>

namespace lumetra::data::test {
namespace {

struct Touch {
    const volatile char* at;
    int reads;
};

void touch(void* context) {
    auto& t = *static_cast<Touch*>(context);
    (void)*t.at;
    ++t.reads;
}

TEST(GuardedRead, ATruncatedMappingFailsTheReadAndNothingElse) {
    TempDir dir;
    const auto path = dir.path() / "mapped";
    const long page = ::sysconf(_SC_PAGESIZE);
    writeBytes(path, std::string(static_cast<std::size_t>(3 * page), 'x'));
    int fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    void* map = ::mmap(nullptr, static_cast<std::size_t>(3 * page), PROT_READ, MAP_SHARED, fd, 0);
    ASSERT_NE(map, MAP_FAILED);
    const char* bytes = static_cast<const char*>(map);
    std::filesystem::resize_file(path, static_cast<std::uintmax_t>(page));

    // Page 0 is still in the file, page 2 is not; a failed read leaves the
    // guard ready for the next one.
    const struct {
        long offset;
        bool read;
    } cases[] = {{0, true}, {2 * page + 10, false}, {page - 1, true}, {page, false}, {5, true}};
    for (const auto& c : cases) {
        Touch t{bytes + c.offset, 0};
        EXPECT_EQ(guardedRead(touch, &t), c.read) << c.offset;
        EXPECT_EQ(t.reads, c.read ? 1 : 0) << c.offset;
    }
    ::munmap(map, static_cast<std::size_t>(3 * page));
    ::close(fd);
}

} // namespace
} // namespace lumetra::data::test
