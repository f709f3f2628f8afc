#include "data/output_switch.h"

#include "common/file_error.h"
#include "data/file_steps.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <stdexcept>

namespace lumetra::data {
namespace fs = std::filesystem;
namespace {

constexpr const char* StagedTag = ".build-";
constexpr const char* AsideTag = ".old-";
constexpr const char* KeptTag = ".kept-";
constexpr std::size_t SuffixLength = 6;

std::string prefix(const fs::path& output, const char* tag) {
    return "." + output.filename().string() + tag;
}

bool isLeftover(const std::string& name, const std::string& prefix) {
    return name.size() == prefix.size() + SuffixLength && name.starts_with(prefix);
}

std::string randomSuffix() {
    static constexpr char Letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof Letters - 2);
    std::string suffix;
    for (std::size_t i = 0; i < SuffixLength; ++i)
        suffix += Letters[pick(generator)];
    return suffix;
}

std::vector<std::string> listNames(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator entry(folder, ec), end; !ec && entry != end; entry.increment(ec))
        names.push_back(entry->path().filename().string());
    if (ec)
        throw FileError("leggere la cartella", folder, ec.value());
    return names;
}

struct stat statOf(const fs::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        throw FileError("leggere", path, errno);
    return st;
}

// Whether a folder is the root of a mounted filesystem, which no rename can
// move.
bool isMountPoint(const fs::path& folder, const struct stat& st) {
    struct statx sx {};
    if (::statx(AT_FDCWD, folder.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS, &sx) == 0 &&
        (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0)
        return (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    struct stat parent {};
    return ::stat(folder.parent_path().c_str(), &parent) == 0 && parent.st_dev != st.st_dev;
}

} // namespace

OutputSwitch::FolderLock::FolderLock(const fs::path& folder)
    : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ < 0)
        throw FileError("aprire la cartella", folder, errno);
    while (::flock(fd_, LOCK_EX) != 0) {
        if (errno != EINTR) {
            int error = errno;
            ::close(fd_);
            throw FileError("riservare la cartella", folder, error);
        }
    }
}

OutputSwitch::FolderLock::~FolderLock() {
    ::close(fd_);
}

OutputSwitch::OutputSwitch(const fs::path& output, FileSteps& steps, Holds holds)
    : output_(output), steps_(steps), lock_(output_.parent_path()) {
    clearLeftovers();

    struct stat st {};
    existed_ = ::lstat(output_.c_str(), &st) == 0;
    if (!existed_ && errno != ENOENT)
        throw FileError("leggere", output_, errno);
    if (existed_ && !S_ISDIR(st.st_mode))
        throw std::runtime_error("non è una cartella");
    // The program reads its streets through its zone folder, which may be a
    // link: a zone that is a mount point becomes a link into the file system
    // mounted elsewhere.
    if (existed_ && isMountPoint(output_, st))
        throw std::runtime_error(
            "è il punto di montaggio di un file system, che non si può sostituire: " +
            (holds == Holds::Streets
                 ? "monta il file system in un'altra cartella e fai di " + output_.string() +
                       " un collegamento a una cartella al suo interno: gli stradari vi si "
                       "costruiscono attraverso il collegamento"
                 : "costruisci i dati in una cartella al suo interno, come " +
                       (output_ / "lumetra").string()));
    if (existed_)
        carriedFolders_[{}] = {st.st_uid, st.st_gid, fs::perms(st.st_mode & 07777)};

    for (int attempt = 0; staged_.empty(); ++attempt) {
        auto candidate = leftoverName(StagedTag);
        if (steps_.makeFolder(candidate))
            staged_ = candidate;
        else if (attempt == 100)
            throw FileError("trovare un nome libero per la cartella nuova", candidate, EEXIST);
    }
    if (!existed_)
        return;
    // OUTPUT's owner, group and set-group-ID bit from the start, so that what
    // is made in it gets the group it would get in OUTPUT; the owner may
    // write in it until it is complete.
    try {
        const auto& original = carriedFolders_.at({});
        steps_.setOwner(staged_, original.owner, original.group);
        steps_.setMode(staged_, original.mode | fs::perms::owner_all);
    } catch (...) {
        try {
            steps_.removeAll(staged_);
        } catch (const std::exception&) {
            // Left for the next build to clear.
        }
        throw;
    }
}

OutputSwitch::~OutputSwitch() {
    if (!staged_.empty() && !switched_) {
        try {
            steps_.removeAll(staged_);
        } catch (const std::exception&) {
            // Left for the next build to clear.
        }
    }
}

fs::path OutputSwitch::leftoverName(const char* tag) const {
    return output_.parent_path() / (prefix(output_, tag) + randomSuffix());
}

void OutputSwitch::clearLeftovers() {
    const auto staged = prefix(output_, StagedTag);
    const auto aside = prefix(output_, AsideTag);
    std::vector<fs::path> remove, setAside;
    for (const auto& name : listNames(output_.parent_path())) {
        if (isLeftover(name, staged))
            remove.push_back(output_.parent_path() / name);
        else if (isLeftover(name, aside))
            setAside.push_back(output_.parent_path() / name);
    }
    // A switch by two renames stopped between them: the previous folder
    // goes back in place.
    std::error_code ec;
    if (!setAside.empty() && !fs::exists(fs::symlink_status(output_, ec))) {
        steps_.rename(setAside.back(), output_);
        setAside.pop_back();
    }
    remove.insert(remove.end(), setAside.begin(), setAside.end());
    for (const auto& path : remove)
        steps_.removeAll(path);
}

void OutputSwitch::complete(const std::set<fs::path>& built) {
    built_ = built;
    if (existed_)
        carry({});
    settle({});
}

void OutputSwitch::carry(const fs::path& relative) {
    for (const auto& name : listNames(output_ / relative)) {
        const auto item = relative / name;
        if (built_.contains(item))
            continue;
        const auto st = statOf(output_ / item);
        if (S_ISDIR(st.st_mode)) {
            steps_.makeFolder(staged_ / item);
            carriedFolders_[item] = {st.st_uid, st.st_gid, fs::perms(st.st_mode & 07777)};
            carry(item);
        } else {
            steps_.link(output_ / item, staged_ / item);
            carriedFiles_[item] = {st.st_dev, st.st_ino};
        }
    }
}

// Deepest first: each file the build wrote takes OUTPUT's owner and is
// flushed; then the folder itself takes its original's owner and
// permissions (OUTPUT's owner when the build made it) and is flushed.
void OutputSwitch::settle(const fs::path& relative) {
    const auto folder = relative.empty() ? staged_ : staged_ / relative;
    const auto output = carriedFolders_.find({});
    for (const auto& name : listNames(folder)) {
        const auto item = relative / name;
        if (S_ISDIR(statOf(staged_ / item).st_mode)) {
            settle(item);
        } else if (!carriedFiles_.contains(item)) {
            if (output != carriedFolders_.end())
                steps_.setOwner(staged_ / item, output->second.owner, output->second.group);
            steps_.sync(staged_ / item);
        }
    }
    if (auto carried = carriedFolders_.find(relative); carried != carriedFolders_.end()) {
        steps_.setOwner(folder, carried->second.owner, carried->second.group);
        steps_.setMode(folder, carried->second.mode);
    } else if (output != carriedFolders_.end()) {
        steps_.setOwner(folder, output->second.owner, output->second.group);
    }
    steps_.sync(folder);
}

std::vector<std::string> OutputSwitch::switchIn() {
    std::vector<std::string> notes;
    if (!existed_) {
        steps_.rename(staged_, output_);
        switched_ = true;
        flushParent(notes);
        return notes;
    }
    fs::path previous = staged_;
    if (!steps_.exchange(staged_, output_)) {
        // The filesystem cannot exchange folders: two renames, with the
        // previous folder set aside in between.
        previous = leftoverName(AsideTag);
        steps_.rename(output_, previous);
        try {
            steps_.rename(staged_, output_);
        } catch (const std::exception& failure) {
            try {
                steps_.rename(previous, output_);
            } catch (const std::exception&) {
                throw std::runtime_error(
                    std::string(failure.what()) + "; la cartella precedente è rimasta in " +
                    previous.string() + " e la prossima costruzione la rimette al suo posto");
            }
            throw;
        }
    }
    switched_ = true;
    flushParent(notes);
    retire(previous, notes);
    return notes;
}

void OutputSwitch::flushParent(std::vector<std::string>& notes) {
    try {
        steps_.sync(output_.parent_path());
    } catch (const std::exception& e) {
        notes.push_back(std::string("la cartella nuova è al suo posto, ma ") + e.what());
    }
}

void OutputSwitch::retire(const fs::path& previous, std::vector<std::string>& notes) {
    try {
        std::vector<std::string> kept;
        sweep(previous, {}, kept);
        if (kept.empty()) {
            steps_.removeAll(previous);
            return;
        }
        const auto keep = leftoverName(KeptTag);
        steps_.rename(previous, keep);
        std::string names;
        for (const auto& name : kept)
            names += (names.empty() ? "" : ", ") + name;
        notes.push_back("la cartella precedente è conservata in " + keep.string() +
                        ": contiene ciò che è stato salvato nella cartella durante la "
                        "costruzione e non ha trovato posto nella nuova (" +
                        names + ")");
    } catch (const std::exception& e) {
        notes.push_back("la cartella precedente è rimasta in " + previous.string() + " (" +
                        e.what() + "); la prossima costruzione la rimuove");
    }
}

// Goes through a folder of the previous OUTPUT: what the build replaced and
// the second names of what was carried go; what appeared after the
// carry-over moves into the new OUTPUT, or is kept (listed in `kept`).
void OutputSwitch::sweep(const fs::path& previous, const fs::path& relative,
                         std::vector<std::string>& kept) {
    const auto folder = relative.empty() ? previous : previous / relative;
    // The builder's own leftover now: its owner may change it.
    const auto own = statOf(folder);
    if (own.st_uid == ::geteuid() && (own.st_mode & S_IRWXU) != S_IRWXU)
        steps_.setMode(folder, fs::perms(own.st_mode & 07777) | fs::perms::owner_all);
    for (const auto& name : listNames(folder)) {
        const auto item = relative / name;
        const auto st = statOf(previous / item);
        const bool isFolder = S_ISDIR(st.st_mode);
        const auto carried = carriedFiles_.find(item);
        const bool secondName = !isFolder && carried != carriedFiles_.end() &&
                                carried->second == FileId{st.st_dev, st.st_ino};
        if (built_.contains(item) || secondName) {
            steps_.removeAll(previous / item);
        } else if (isFolder && carriedFolders_.contains(item)) {
            sweep(previous, item, kept);
        } else if (steps_.renameIfFree(previous / item, output_ / item)) {
            // Saved into OUTPUT after the carry-over: it goes on there.
        } else if (struct stat now{}; !isFolder && carried != carriedFiles_.end() &&
                                      ::lstat((output_ / item).c_str(), &now) == 0 &&
                                      carried->second == FileId{now.st_dev, now.st_ino}) {
            // A newer version of a file carried over, which is there as it
            // was carried: the newer one takes its place.
            steps_.rename(previous / item, output_ / item);
        } else {
            kept.push_back(item.string());
        }
    }
}

} // namespace lumetra::data
