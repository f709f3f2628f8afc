#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumetra {

// Tells whether files of some folders have changed since a moment, by the
// system's file events (inotify): a file of one of the names that count
// written, truncated or touched, or replaced by another under its name (made
// anew, or moved there, as package upgrades and copy tools replace files), or
// the folder itself replaced (a whole folder exchanged for a rebuilt one).
// A name removed, or a folder moved away, is no change: what was opened
// there stays what it was, and whatever comes in its place later is one.
// Looking costs one system call when nothing happened, however many files
// count: no lookup of a path. Where the system gives no events (no inotify,
// no watch left), watching() is false and the caller must look at the files
// themselves. A watch follows a link to a folder.
class FolderWatch {
public:
    // A folder and the names of its files that count.
    struct Folder {
        std::string path;
        std::vector<std::string> names;
    };
    // The order of the events read: what came after a moment is newer than
    // it.
    using Moment = std::uint64_t;

    explicit FolderWatch(std::vector<Folder> folders);
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Whether the system gives events for the folders.
    bool watching() const { return fd_ >= 0; }

    // Reads the events that came since the last look; while a folder is
    // gone from its path, also looks whether another has come there.
    void look();
    // The moment after every event so far, for files about to be opened.
    // Watches again each folder whose path leads elsewhere than to the folder
    // watched (the folder replaced, or its link pointed elsewhere), which
    // counts as a change of every file in it.
    Moment now();
    // Whether, by the events read, the file `name` of the folder at `folder`
    // (its place in the folders) or that folder has changed after `since`.
    bool changedSince(Moment since, std::size_t folder, std::string_view name) const;

private:
    struct Watched {
        Folder folder;
        int descriptor = -1; // the folder's watch; -1 while there is none
        bool gone = false;   // moved or removed from its path since it was watched
        dev_t device = 0;    // the folder watched
        ino_t inode = 0;
        Moment changed = 0;               // when another folder came to its path
        std::vector<Moment> namesChanged; // the last change of each name
    };

    // Watches the folder at a folder's path, in place of the one watched;
    // without a folder there, nothing is watched.
    void watch(Watched& watched);
    // Watches the folder at a folder's path when it is another than the one
    // watched, which counts as a change of every file in it.
    void followPath(Watched& watched);
    void onEvent(int descriptor, std::uint32_t mask, std::string_view name);

    int fd_ = -1;
    std::vector<Watched> folders_;
    Moment last_ = 0;
};

} // namespace lumetra
