#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace lumetra::data {

// The filesystem steps by which a build stages its folder and switches it
// into place. Each step throws std::filesystem::filesystem_error when it
// fails. Tests derive from it to make any one step fail.
class FileSteps {
public:
    virtual ~FileSteps() = default;

    // Creates a folder with the permissions of the user's umask; false when
    // something of that name exists already.
    virtual bool makeFolder(const std::filesystem::path& folder);
    // Creates or replaces a file with the permissions of the user's umask.
    virtual void writeFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);
    virtual void setMode(const std::filesystem::path& path, std::filesystem::perms mode);
    // Gives a file (anything but a folder) a second name; a regular file or a
    // symbolic link that cannot be linked is copied.
    virtual void link(const std::filesystem::path& from, const std::filesystem::path& to);
    // Exchanges two folders in one step; false when the filesystem cannot.
    virtual bool exchange(const std::filesystem::path& a, const std::filesystem::path& b);
    virtual void rename(const std::filesystem::path& from, const std::filesystem::path& to);
    virtual void removeAll(const std::filesystem::path& path);
};

} // namespace lumetra::data
