#include "common/folder_watch.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace lumetra {
namespace {

// What changes a file under its name: its bytes or attributes, or another
// file made or moved there.
constexpr std::uint32_t kNameEvents = IN_MODIFY | IN_ATTRIB | IN_CREATE | IN_MOVED_TO;
// What takes the folder from its path (the system adds the end of its file
// system, and the end of the watch).
constexpr std::uint32_t kWatchedFolderEvents = IN_DELETE_SELF | IN_MOVE_SELF;
constexpr std::uint32_t kFolderEvents = kWatchedFolderEvents | IN_UNMOUNT | IN_IGNORED;

bool identify(const std::string& path, dev_t& device, ino_t& inode) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    device = st.st_dev;
    inode = st.st_ino;
    return true;
}

} // namespace

FolderWatch::FolderWatch(std::vector<Folder> folders)
    : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    for (Folder& folder : folders) {
        Watched& watched = folders_.emplace_back();
        watched.folder = std::move(folder);
        watched.namesChanged.assign(watched.folder.names.size(), 0);
    }
    for (Watched& watched : folders_)
        if (fd_ >= 0)
            watch(watched);
}

FolderWatch::~FolderWatch() {
    if (fd_ >= 0)
        ::close(fd_);
}

void FolderWatch::watch(Watched& watched) {
    const int previous = std::exchange(watched.descriptor, -1);
    // A folder watched under two paths shares its watch.
    const bool shared = std::any_of(folders_.begin(), folders_.end(), [&](const Watched& other) {
        return other.descriptor == previous;
    });
    if (previous >= 0 && !shared)
        ::inotify_rm_watch(fd_, previous);
    watched.gone = true;
    // The folder identified before and after the watch is made, so that the
    // watch is known to be on the folder identified.
    for (int attempt = 0; attempt < 3; ++attempt) {
        dev_t device = 0;
        ino_t inode = 0;
        if (!identify(watched.folder.path, device, inode))
            return;
        const int descriptor = ::inotify_add_watch(fd_, watched.folder.path.c_str(),
                                                   kNameEvents | kWatchedFolderEvents | IN_ONLYDIR);
        if (descriptor < 0) {
            if (errno == ENOENT || errno == ENOTDIR)
                return;
            // No watch to be had (none left, or not for this folder): the
            // callers look at their files themselves.
            ::close(fd_);
            fd_ = -1;
            return;
        }
        dev_t after = 0;
        ino_t afterInode = 0;
        if (identify(watched.folder.path, after, afterInode) && after == device &&
            afterInode == inode) {
            watched.descriptor = descriptor;
            watched.gone = false;
            watched.device = device;
            watched.inode = inode;
            return;
        }
    }
}

void FolderWatch::followPath(Watched& watched) {
    dev_t device = 0;
    ino_t inode = 0;
    if (!identify(watched.folder.path, device, inode))
        return; // nothing there yet
    if (!watched.gone && device == watched.device && inode == watched.inode)
        return;
    watched.changed = ++last_;
    watch(watched);
}

void FolderWatch::look() {
    if (fd_ < 0)
        return;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break; // EAGAIN: nothing more has come
        for (const char* at = buffer; at < buffer + got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            onEvent(event->wd, event->mask,
                    event->len > 0 ? std::string_view(event->name) : std::string_view());
            at += sizeof(inotify_event) + event->len;
        }
    }
    for (Watched& watched : folders_)
        if (watched.gone && fd_ >= 0)
            followPath(watched);
}

void FolderWatch::onEvent(int descriptor, std::uint32_t mask, std::string_view name) {
    const Moment moment = ++last_;
    for (Watched& watched : folders_) {
        // Events were lost: anything may have changed.
        if ((mask & IN_Q_OVERFLOW) != 0) {
            watched.changed = moment;
            continue;
        }
        if (watched.descriptor != descriptor)
            continue;
        if ((mask & kFolderEvents) != 0) {
            // Whatever comes to its path is looked for from now on.
            watched.gone = true;
            continue;
        }
        const auto& names = watched.folder.names;
        const auto found = std::find(names.begin(), names.end(), name);
        if (found != names.end())
            watched.namesChanged[static_cast<std::size_t>(found - names.begin())] = moment;
    }
}

FolderWatch::Moment FolderWatch::now() {
    look();
    for (Watched& watched : folders_)
        if (fd_ >= 0)
            followPath(watched);
    return last_;
}

bool FolderWatch::changedSince(Moment since, std::size_t folder, std::string_view name) const {
    const Watched& watched = folders_.at(folder);
    if (watched.changed > since)
        return true;
    const auto& names = watched.folder.names;
    const auto found = std::find(names.begin(), names.end(), name);
    return found != names.end() &&
           watched.namesChanged[static_cast<std::size_t>(found - names.begin())] > since;
}

} // namespace lumetra
