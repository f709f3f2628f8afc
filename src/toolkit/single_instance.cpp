#include "toolkit/single_instance.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace lumetra {
namespace {

// An absolute path from the environment variable name, or empty.
std::string absoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value && value[0] == '/' ? std::string(value) : std::string();
}

// Whether path is a folder (not a link to one) that the user running the
// program owns and no one else can write into.
bool isPrivateFolder(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::geteuid() && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The folder for the lock of the user running the program, or empty.
std::string lockFolder(const std::string& exeName) {
    std::string runtime = absoluteFromEnvironment("XDG_RUNTIME_DIR");
    if (!runtime.empty() && isPrivateFolder(runtime))
        return runtime;
    std::string temp = absoluteFromEnvironment("TMPDIR");
    if (temp.empty())
        temp = "/tmp";
    const std::string folder = temp + "/" + exeName + "-" + std::to_string(::geteuid());
    // Made for the user alone; one that is there already, made by anyone,
    // serves only if it passes the check below.
    ::mkdir(folder.c_str(), 0700);
    return isPrivateFolder(folder) ? folder : std::string();
}

} // namespace

SingleInstanceLock::SingleInstanceLock(const QString& exeFileName) {
    const std::string name = QFile::encodeName(exeFileName).toStdString();
    const std::string folder = lockFolder(name);
    if (folder.empty())
        return;
    const std::string path = folder + "/" + name + ".instance.lock";
    // Not inherited by programs this one starts, which would hold the lock
    // past its end.
    file_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (file_ < 0)
        return;
    if (::flock(file_, LOCK_EX | LOCK_NB) == 0)
        return;
    admitted_ = errno != EWOULDBLOCK;
    ::close(file_);
    file_ = -1;
}

// The file stays: removing it would let a copy that opened it just before
// hold a lock on a file that no longer counts.
SingleInstanceLock::~SingleInstanceLock() {
    if (file_ >= 0)
        ::close(file_);
}

} // namespace lumetra
