/*
 * Helpers for tests of the single-instance lock: probe whether some other open file holds an
 * exclusive flock on a file, wait for that, build the fallback lock path, build a command prefix
 * that runs a program as another user, and make a temporary folder other users can use.
 */
#include "support/instance_lock.h"

#include <QStandardPaths>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace lumetra::test {
namespace fs = std::filesystem;

bool lockHeld(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Only a non-blocking exclusive attempt that fails with EWOULDBLOCK counts as held; a lock won
    // here is let go by close, and a missing file gives false.
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

bool waitUntilLockHeld(const fs::path& file) {
    // 1200 tries 25 ms apart wait up to 30 seconds.
    for (int i = 0; i < 1200; ++i) {
        if (lockHeld(file))
            return true;
        QThread::msleep(25);
    }
    return false;
}

fs::path fallbackLock(const fs::path& tmp, const std::string& name, uid_t uid) {
    // tmp "/x", name "app" and uid 1000 give "/x/app-1000/app.instance.lock".
    return tmp / (name + "-" + std::to_string(uid)) / (name + ".instance.lock");
}

std::optional<QStringList> asOtherUser(std::string& skipReason) {
    // Only root may switch to another user id with setpriv.
    if (::geteuid() != 0) {
        skipReason = "a second user needs the tests to run as root";
        return std::nullopt;
    }
    const QString setpriv = QStandardPaths::findExecutable("setpriv");
    if (setpriv.isEmpty()) {
        skipReason = "setpriv (util-linux) is not installed";
        return std::nullopt;
    }
    const QString id = QString::number(kOtherUser);
    // Arguments to put before a command so that it runs as kOtherUser with no supplementary
    // groups.
    return QStringList{setpriv, "--reuid=" + id, "--regid=" + id, "--clear-groups"};
}

SharedTemp::SharedTemp() {
    char pattern[] = "/tmp/lumetra-shared-XXXXXX";
    if (!::mkdtemp(pattern))
        throw std::runtime_error("cannot make a temporary folder");
    root_ = pattern;
    // The root is readable and searchable by everyone, so the other user can reach tmp().
    fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    fs::create_directory(tmp());
    // Writable by all with the sticky bit, so each user may create entries but may remove only
    // those it owns.
    fs::permissions(tmp(), fs::perms::all | fs::perms::sticky_bit);
}

SharedTemp::~SharedTemp() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

} // namespace lumetra::test
