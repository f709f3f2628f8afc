/*
 * Carries out each filesystem step with POSIX calls and Linux's renameat2, turning a failed call's
 * errno into a FileError that names the action and the path or paths. The steps keep no state
 * between calls. exchange() and renameIfFree() report when the filesystem cannot do what was
 * asked, so that the caller can take another way. removeAll() first walks the tree with
 * giveBackPermissions() so that remove_all can enter every folder.
 */
#include "data/file_steps.h"

#include "common/file_error.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace lumetra::data {
namespace fs = std::filesystem;
namespace {

// Gives every folder of the user's in a tree (the tree itself included,
// links never followed) its owner's permissions.
void giveBackPermissions(const fs::path& path) {
    struct stat st {};
    // lstat does not follow a link, so a link to a folder is never walked; anything that is not a
    // folder ends the walk.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return;
    // Only folders owned by the effective user are changed. The other mode bits are kept and the
    // owner's read, write and search bits are added, e.g. 0555 becomes 0755. Without them
    // remove_all could not delete the entries of a read-only folder.
    if (st.st_uid == ::geteuid() && (st.st_mode & S_IRWXU) != S_IRWXU &&
        ::chmod(path.c_str(), (st.st_mode & 07777) | S_IRWXU) != 0)
        throw FileError("rendere modificabile la cartella", path, errno);
    std::error_code ec;
    // A folder that cannot be listed ends its walk without an error, and remove_all reports the
    // failure later.
    for (fs::directory_iterator entry(path, ec), end; !ec && entry != end; entry.increment(ec))
        giveBackPermissions(entry->path());
}

} // namespace

bool FileSteps::makeFolder(const fs::path& folder) {
    // The 0777 mode is reduced by the process umask.
    if (::mkdir(folder.c_str(), 0777) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    throw FileError("creare la cartella", folder, errno);
}

void FileSteps::writeFile(const fs::path& file, std::span<const std::uint8_t> bytes) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        throw FileError("creare il file", file, errno);
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A write interrupted by a signal is retried; a partial write goes on from the bytes
        // already written.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so EIO is reported in its place.
            int error = n < 0 ? errno : EIO;
            ::close(fd);
            throw FileError("scrivere il file", file, error);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0)
        throw FileError("scrivere il file", file, errno);
}

void FileSteps::sync(const fs::path& path) {
    // O_NOFOLLOW refuses a link instead of flushing its target; opening read-only works for
    // folders as well as files.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        throw FileError("scrivere sul disco", path, errno);
    if (::fsync(fd) != 0) {
        int error = errno;
        ::close(fd);
        throw FileError("scrivere sul disco", path, error);
    }
    ::close(fd);
}

void FileSteps::setMode(const fs::path& path, fs::perms mode) {
    if (::chmod(path.c_str(), static_cast<mode_t>(mode) & 07777) != 0)
        throw FileError("cambiare i permessi di", path, errno);
}

void FileSteps::setOwner(const fs::path& path, uid_t owner, gid_t group) {
    if (::lchown(path.c_str(), owner, group) == 0)
        return;
    // When the owner may not be given, the group alone is tried with an owner of -1; a second
    // EPERM is accepted and nothing changes.
    if (errno == EPERM &&
        (::lchown(path.c_str(), static_cast<uid_t>(-1), group) == 0 || errno == EPERM))
        return;
    throw FileError("cambiare il proprietario di", path, errno);
}

void FileSteps::link(const fs::path& from, const fs::path& to) {
    if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), 0) == 0)
        return;
    int error = errno;
    std::error_code ec;
    auto status = fs::symlink_status(from, ec);
    // EEXIST means the new name is taken and leads to the throw; any other failure, such as a link
    // across filesystems, falls back to copying.
    if (error != EEXIST && fs::is_symlink(status)) {
        fs::copy_symlink(from, to, ec);
    } else if (error != EEXIST && fs::is_regular_file(status)) {
        fs::copy_file(from, to, ec);
        if (!ec) {
            // Only a regular file's copy is flushed; a copied link returns through the ec check
            // below.
            sync(to);
            return;
        }
    } else {
        throw FileError("riportare", from, to, error);
    }
    if (ec)
        throw FileError("copiare", from, to, ec.value());
}

bool FileSteps::exchange(const fs::path& a, const fs::path& b) {
    if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0)
        return true;
    // These errors mean the kernel or the filesystem cannot exchange, not that the exchange
    // failed; false lets the caller use another way.
    if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)
        return false;
    throw FileError("scambiare le cartelle", a, b, errno);
}

void FileSteps::rename(const fs::path& from, const fs::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0)
        throw FileError("rinominare", from, to, errno);
}

bool FileSteps::renameIfFree(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    // EINVAL is taken to mean that the filesystem does not support RENAME_NOREPLACE.
    if (errno != EINVAL)
        throw FileError("spostare", from, to, errno);
    // A filesystem that cannot refuse to replace: the name is looked at first.
    std::error_code ec;
    // symlink_status counts a dangling link as a taken name.
    if (fs::exists(fs::symlink_status(to, ec)))
        return false;
    rename(from, to);
    return true;
}

void FileSteps::removeAll(const fs::path& path) {
    // Permissions come first, otherwise remove_all would stop inside the first read-only folder.
    giveBackPermissions(path);
    std::error_code ec;
    fs::remove_all(path, ec);
    if (ec)
        throw FileError("rimuovere", path, ec.value());
}

} // namespace lumetra::data
