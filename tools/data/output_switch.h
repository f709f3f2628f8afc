#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>

namespace lumetra::data {

class FileSteps;

// Replaces a folder of data files as a whole: the new folder is staged beside
// OUTPUT as .OUTPUT.build-XXXXXX and exchanged with OUTPUT in one step, so
// that OUTPUT is at every moment wholly the old folder or wholly the new one.
// What OUTPUT holds besides the files of the build (the program, its help
// file, anything of the user's) is carried into the staged folder first, as
// second names of the same files, and the staged folder takes OUTPUT's
// permissions; a new OUTPUT gets those of the user's umask.
//
// Builds into one folder are serialised by a lock on the folder that holds
// OUTPUT. Each build first clears what an interrupted one left there: staged
// folders, a previous folder left after an exchange and, where the
// filesystem cannot exchange two folders and OUTPUT was switched by two
// renames, a previous folder set aside (.OUTPUT.old-XXXXXX), which goes back
// to OUTPUT when OUTPUT is missing.
class OutputSwitch {
public:
    // Takes the lock, clears the leftovers and creates the staged folder.
    OutputSwitch(const std::filesystem::path& output, FileSteps& steps);
    // Removes the staged folder unless it was switched in.
    ~OutputSwitch();
    OutputSwitch(const OutputSwitch&) = delete;
    OutputSwitch& operator=(const OutputSwitch&) = delete;

    const std::filesystem::path& staged() const { return staged_; }

    // Carries everything of OUTPUT except the paths in `built` (relative to
    // OUTPUT) into the staged folder, and OUTPUT's permissions with it.
    void carryOver(const std::set<std::filesystem::path>& built);

    // Puts the staged folder in place of OUTPUT and removes the previous one.
    // Once this returns, the switch has happened; the text it may return says
    // that the previous folder could not be removed (the next build removes
    // it).
    std::optional<std::string> switchIn();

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

    std::filesystem::path leftoverName(const char* tag) const;
    void clearLeftovers();
    void carry(const std::filesystem::path& relative, const std::set<std::filesystem::path>& built);

    std::filesystem::path output_;
    FileSteps& steps_;
    FolderLock lock_;
    bool existed_ = false;
    bool switched_ = false;
    std::filesystem::path staged_;
};

} // namespace lumetra::data
