#include "data/file_steps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace lumetra::data {
namespace fs = std::filesystem;
namespace {

[[noreturn]] void fail(const char* what, const fs::path& path, int error) {
    throw fs::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

[[noreturn]] void fail(const char* what, const fs::path& from, const fs::path& to, int error) {
    throw fs::filesystem_error(what, from, to, std::error_code(error, std::generic_category()));
}

} // namespace

bool FileSteps::makeFolder(const fs::path& folder) {
    if (::mkdir(folder.c_str(), 0777) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    fail("cannot create the folder", folder, errno);
}

void FileSteps::writeFile(const fs::path& file, std::span<const std::uint8_t> bytes) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        fail("cannot create the file", file, errno);
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            int error = n < 0 ? errno : EIO;
            ::close(fd);
            fail("cannot write the file", file, error);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0)
        fail("cannot write the file", file, errno);
}

void FileSteps::setMode(const fs::path& path, fs::perms mode) {
    fs::permissions(path, mode, fs::perm_options::replace);
}

void FileSteps::link(const fs::path& from, const fs::path& to) {
    if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), 0) == 0)
        return;
    int error = errno;
    auto status = fs::symlink_status(from);
    if (error != EEXIST && fs::is_symlink(status))
        fs::copy_symlink(from, to);
    else if (error != EEXIST && fs::is_regular_file(status))
        fs::copy_file(from, to);
    else
        fail("cannot carry over", from, to, error);
}

bool FileSteps::exchange(const fs::path& a, const fs::path& b) {
    if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0)
        return true;
    if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)
        return false;
    fail("cannot exchange the folders", a, b, errno);
}

void FileSteps::rename(const fs::path& from, const fs::path& to) {
    fs::rename(from, to);
}

void FileSteps::removeAll(const fs::path& path) {
    fs::remove_all(path);
}

} // namespace lumetra::data
