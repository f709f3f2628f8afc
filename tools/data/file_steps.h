#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <span>

namespace lumetra::data {

// The filesystem steps by which a build stages its folder and switches it
// into place. Each step throws FileError when it fails. Tests derive from it
// to make any one step fail or to watch the steps.
class FileSteps {
public:
    virtual ~FileSteps() = default;

    // Creates a folder with the permissions of the user's umask; false when
    // something of that name exists already.
    virtual bool makeFolder(const std::filesystem::path& folder);
    // Creates or replaces a file with the permissions of the user's umask.
    virtual void writeFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);
    // Flushes a file or a folder (its list of names) to the disk.
    virtual void sync(const std::filesystem::path& path);
    virtual void setMode(const std::filesystem::path& path, std::filesystem::perms mode);
    // Gives a file or folder (never a link's target) an owner and a group,
    // as far as the system allows: a user who may not give the owner keeps
    // the group alone where that is allowed, and otherwise changes nothing.
    virtual void setOwner(const std::filesystem::path& path, uid_t owner, gid_t group);
    // Gives a file (anything but a folder) a second name; a regular file or a
    // symbolic link that cannot be linked is copied, and the copy flushed.
    virtual void link(const std::filesystem::path& from, const std::filesystem::path& to);
    // Exchanges two folders in one step; false when the filesystem cannot.
    virtual bool exchange(const std::filesystem::path& a, const std::filesystem::path& b);
    virtual void rename(const std::filesystem::path& from, const std::filesystem::path& to);
    // Renames unless something has the new name already: then false.
    virtual bool renameIfFree(const std::filesystem::path& from, const std::filesystem::path& to);
    // Removes a file, or a folder of the builder's own with everything in it:
    // the folders in it that the builder owns and that lack their owner's
    // permissions (a user's read-only folder carried over) get them back
    // first.
    virtual void removeAll(const std::filesystem::path& path);
};

} // namespace lumetra::data
