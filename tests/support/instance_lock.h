#pragma once

#include <QStringList>

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

namespace lumetra::test {

// Whether some process holds the single-instance lock on file.
bool lockHeld(const std::filesystem::path& file);
// Waits until some process holds it; false if none does within a long
// patience (meant only to end a hung test).
bool waitUntilLockHeld(const std::filesystem::path& file);

// Where the copies of a user find their lock when $XDG_RUNTIME_DIR is not
// theirs: tmp/<name>-<uid>/<name>.instance.lock.
std::filesystem::path fallbackLock(const std::filesystem::path& tmp, const std::string& name,
                                   uid_t uid);

// A second user for the tests that need two: nobody.
constexpr uid_t kOtherUser = 65534;

// The command that runs a program as kOtherUser ("setpriv" and its options,
// the program to follow), or nothing when the tests cannot switch users: then
// why, in skipReason.
std::optional<QStringList> asOtherUser(std::string& skipReason);

// A fresh folder that every user can reach, with a temporary folder "tmp" in
// it that every user can write into, as /tmp; removed when the test ends.
class SharedTemp {
public:
    SharedTemp();
    ~SharedTemp();
    SharedTemp(const SharedTemp&) = delete;
    SharedTemp& operator=(const SharedTemp&) = delete;

    const std::filesystem::path& path() const { return root_; }
    std::filesystem::path tmp() const { return root_ / "tmp"; }

private:
    std::filesystem::path root_;
};

} // namespace lumetra::test
