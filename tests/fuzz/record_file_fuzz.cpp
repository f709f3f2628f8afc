// The record file reader over any file, record size and sequence of seeks
// and reads: every record read is exactly the file's bytes at its place, and
// every position outside the file is an IoError, never a crash.
#include "common/io_error.h"
#include "common/record_file.h"
#include "fuzz/fuzz_support.h"

#include <algorithm>
#include <string>

using namespace lumetra;

// Input: the record size, the number of operation bytes, the operations
// and then the file's contents. An operation seeks to a record near the
// start or near the end, reads, or tests for the end.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const int recordSize = 1 + data[0] % 200;
    const std::size_t opsLength = std::min<std::size_t>(data[1], size - 2);
    const std::uint8_t* ops = data + 2;
    const std::string contents(reinterpret_cast<const char*>(ops + opsLength),
                               size - 2 - opsLength);
    const auto file = fuzz::scratchFolder() / "records";
    fuzz::writeFile(file, contents);

    RecordFile records;
    try {
        if (!records.open(file.string(), recordSize))
            fuzz::fail("an existing file did not open");
    } catch (const IoError&) {
        if (contents.size() >= static_cast<std::size_t>(recordSize))
            fuzz::fail("a file of whole records refused at open");
        return 0;
    }
    const int count = records.recordCount();
    if (count != static_cast<int>(contents.size() / static_cast<std::size_t>(recordSize)))
        fuzz::fail("record count is not the size divided by the record size");

    for (std::size_t i = 0; i < opsLength; ++i) {
        const int argument = ops[i] / 4;
        try {
            switch (ops[i] % 4) {
            case 0:
            case 1: {
                const int target = ops[i] % 4 == 0 ? argument - 8 : count + argument % 5 - 2;
                records.seek(target);
                if (target < 0 || target > count)
                    fuzz::fail("a seek outside the file succeeded");
                break;
            }
            case 2: {
                const int at = records.position();
                auto record = records.read();
                if (at >= count)
                    fuzz::fail("a read past the end succeeded");
                std::string_view expected(contents.data() +
                                              static_cast<std::size_t>(at) *
                                                  static_cast<std::size_t>(recordSize),
                                          static_cast<std::size_t>(recordSize));
                if (std::string_view(reinterpret_cast<const char*>(record.data()), record.size()) !=
                    expected)
                    fuzz::fail("a record read is not the file's bytes at its place");
                break;
            }
            default:
                if (records.eof() != (records.position() >= count))
                    fuzz::fail("the end test disagrees with the position");
            }
        } catch (const IoError&) {
        }
    }
    return 0;
}
