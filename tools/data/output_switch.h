#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace lumetra::data {

class FileSteps;

// Replaces a folder of data files as a whole: the new folder is staged beside
// OUTPUT as .OUTPUT.build-XXXXXX and exchanged with OUTPUT in one step, so
// that OUTPUT is at every moment wholly the old folder or wholly the new one.
// What OUTPUT holds besides the files of the build (the program, its help
// file, anything of the user's) is carried into the staged folder first, as
// second names of the same files; the staged folder and each folder carried
// take the owner, group and permissions of their originals, and what the
// build writes takes OUTPUT's owner and group, as far as the system allows.
// A new OUTPUT gets the builder's and the permissions of the user's umask.
// Every file the build writes and every folder are flushed to the disk before
// the exchange, and the folder holding OUTPUT after it. A mount point is
// refused as OUTPUT: it cannot be exchanged.
//
// Builds into one folder are serialised by a lock on the folder that holds
// OUTPUT. Each build first clears what an interrupted one left there: staged
// folders, a previous folder left after an exchange and, where the
// filesystem cannot exchange two folders and OUTPUT was switched by two
// renames, a previous folder set aside (.OUTPUT.old-XXXXXX), which goes back
// to OUTPUT when OUTPUT is missing.
class OutputSwitch {
public:
    // What OUTPUT holds: the whole set of data files, or the street
    // directories of a program's zone folder (for what a refusal advises).
    enum class Holds { DataFiles, Streets };

    // Takes the lock, clears the leftovers and creates the staged folder.
    OutputSwitch(const std::filesystem::path& output, FileSteps& steps,
                 Holds holds = Holds::DataFiles);
    // Removes the staged folder unless it was switched in.
    ~OutputSwitch();
    OutputSwitch(const OutputSwitch&) = delete;
    OutputSwitch& operator=(const OutputSwitch&) = delete;

    const std::filesystem::path& staged() const { return staged_; }

    // Completes the staged folder once the build has written its files:
    // carries over everything of OUTPUT except the paths in `built`
    // (relative to OUTPUT), gives each folder and what the build wrote their
    // owners and permissions, and flushes them to the disk.
    void complete(const std::set<std::filesystem::path>& built);

    // Puts the staged folder in place of OUTPUT and removes the previous one.
    // What was saved into OUTPUT after it was carried over goes on into the
    // new OUTPUT; where its place there is taken, the previous folder is kept
    // as .OUTPUT.kept-XXXXXX, which no build removes. Once this returns, the
    // switch has happened; the texts it returns say what could not be done
    // afterwards.
    std::vector<std::string> switchIn();

private:
    // An exclusive lock on a folder, held while the object lives.
    class FolderLock {
    public:
        explicit FolderLock(const std::filesystem::path& folder);
        ~FolderLock();
        FolderLock(const FolderLock&) = delete;
        FolderLock& operator=(const FolderLock&) = delete;

    private:
        int fd_;
    };

    // What a carried folder takes from its original.
    struct Original {
        uid_t owner;
        gid_t group;
        std::filesystem::perms mode;
    };
    // A file as the filesystem knows it, whatever its names.
    struct FileId {
        dev_t device;
        ino_t inode;
        bool operator==(const FileId&) const = default;
    };

    std::filesystem::path leftoverName(const char* tag) const;
    void clearLeftovers();
    void carry(const std::filesystem::path& relative);
    void settle(const std::filesystem::path& relative);
    void flushParent(std::vector<std::string>& notes);
    void retire(const std::filesystem::path& previous, std::vector<std::string>& notes);
    void sweep(const std::filesystem::path& previous, const std::filesystem::path& relative,
               std::vector<std::string>& kept);

    std::filesystem::path output_;
    FileSteps& steps_;
    FolderLock lock_;
    bool existed_ = false;
    bool switched_ = false;
    std::filesystem::path staged_;
    std::set<std::filesystem::path> built_;
    std::map<std::filesystem::path, Original> carriedFolders_; // OUTPUT itself as ""
    std::map<std::filesystem::path, FileId> carriedFiles_;
};

} // namespace lumetra::data
