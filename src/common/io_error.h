#pragma once

#include <stdexcept>
#include <string>

namespace lumetra {

// An input/output error on a data file: a missing or short record, a position
// outside the file, a damaged value. It names the file and what failed, with
// records numbered from 1, then says what the user can do about it; it ends
// the event being handled, and the application reports it in its error box.
class IoError : public std::runtime_error {
public:
    IoError(const std::string& file, const std::string& what);

    // What a pointer of a record leads to: a position in an ordering, or a
    // record number of a file.
    enum class Pointer { Position, Record };

    // Record `record` (1-based) of `holder` holds `value`, which lies outside
    // `target` and its `targetCount` records.
    static IoError pointsOutside(const std::string& holder, int record, Pointer kind, int value,
                                 const std::string& target, int targetCount);
};

// The line that closes every data-file error: what the user can do.
extern const char* const IoErrorRemedy;

} // namespace lumetra
