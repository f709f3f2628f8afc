#include "data/output_switch.h"

#include "data/file_steps.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <stdexcept>

namespace lumetra::data {
namespace fs = std::filesystem;
namespace {

constexpr const char* StagedTag = ".build-";
constexpr const char* AsideTag = ".old-";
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

} // namespace

OutputSwitch::FolderLock::FolderLock(const fs::path& folder)
    : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ < 0)
        throw fs::filesystem_error("cannot open the folder", folder,
                                   std::error_code(errno, std::generic_category()));
    while (::flock(fd_, LOCK_EX) != 0) {
        if (errno != EINTR) {
            int error = errno;
            ::close(fd_);
            throw fs::filesystem_error("cannot lock the folder", folder,
                                       std::error_code(error, std::generic_category()));
        }
    }
}

OutputSwitch::FolderLock::~FolderLock() {
    ::close(fd_);
}

OutputSwitch::OutputSwitch(const fs::path& output, FileSteps& steps)
    : output_(output), steps_(steps), lock_(output_.parent_path()) {
    clearLeftovers();

    auto status = fs::symlink_status(output_);
    existed_ = fs::exists(status);
    if (existed_ && !fs::is_directory(status))
        throw fs::filesystem_error("not a folder", output_,
                                   std::make_error_code(std::errc::not_a_directory));
    for (int attempt = 0; staged_.empty(); ++attempt) {
        auto candidate = leftoverName(StagedTag);
        if (steps_.makeFolder(candidate))
            staged_ = candidate;
        else if (attempt == 100)
            throw fs::filesystem_error("no free name for the staged folder", candidate,
                                       std::make_error_code(std::errc::file_exists));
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
    for (const auto& entry : fs::directory_iterator(output_.parent_path())) {
        auto name = entry.path().filename().string();
        if (isLeftover(name, staged))
            remove.push_back(entry.path());
        else if (isLeftover(name, aside))
            setAside.push_back(entry.path());
    }
    // A switch by two renames stopped between them: the previous folder
    // goes back in place.
    if (!setAside.empty() && !fs::exists(fs::symlink_status(output_))) {
        steps_.rename(setAside.back(), output_);
        setAside.pop_back();
    }
    remove.insert(remove.end(), setAside.begin(), setAside.end());
    for (const auto& path : remove)
        steps_.removeAll(path);
}

void OutputSwitch::carryOver(const std::set<fs::path>& built) {
    if (!existed_)
        return;
    carry({}, built);
    steps_.setMode(staged_, fs::status(output_).permissions());
}

void OutputSwitch::carry(const fs::path& relative, const std::set<fs::path>& built) {
    for (const auto& entry : fs::directory_iterator(output_ / relative)) {
        const auto item = relative / entry.path().filename();
        if (built.contains(item))
            continue;
        auto status = entry.symlink_status();
        if (fs::is_directory(status)) {
            steps_.makeFolder(staged_ / item);
            carry(item, built);
            steps_.setMode(staged_ / item, status.permissions());
        } else {
            steps_.link(output_ / item, staged_ / item);
        }
    }
}

std::optional<std::string> OutputSwitch::switchIn() {
    if (!existed_) {
        steps_.rename(staged_, output_);
        switched_ = true;
        return std::nullopt;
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
                throw std::runtime_error(std::string(failure.what()) +
                                         "; the previous folder is left at " + previous.string() +
                                         " and the next build puts it back");
            }
            throw;
        }
    }
    switched_ = true;
    try {
        steps_.removeAll(previous);
    } catch (const std::exception& e) {
        return "the previous folder is left at " + previous.string() + " (" + e.what() +
               "); the next build removes it";
    }
    return std::nullopt;
}

} // namespace lumetra::data
