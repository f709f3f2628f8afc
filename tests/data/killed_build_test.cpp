// The real lumetra-data killed at each of its filesystem steps: OUTPUT is
// wholly old or wholly new and passes the check, and the next run clears
// what the killed one left.
#include "data/checker.h"
#include "support/fixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

namespace lumetra::data::test {
namespace {

using ::testing::IsEmpty;
namespace fs = std::filesystem;

const std::string Tool = std::string(LUMETRA_TOOLS_DIR) + "/lumetra-data";

// Whether a system call, with the arguments it was entered with, changes
// something on the filesystem.
bool changesFiles(const __ptrace_syscall_info& info) {
    const auto nr = static_cast<long>(info.entry.nr);
    if (nr == SYS_openat)
        return (info.entry.args[2] & (O_WRONLY | O_RDWR | O_CREAT)) != 0;
    // Flushing to the disk changes nothing that can be seen, but a kill
    // there is a power cut just before the data is safe.
    static const std::set<long> changing = {
        SYS_write,    SYS_mkdirat, SYS_renameat,  SYS_renameat2, SYS_linkat,
        SYS_unlinkat, SYS_fchmod,  SYS_fchmodat,  SYS_symlinkat, SYS_fchown,
        SYS_fchownat, SYS_fsync,   SYS_fdatasync,
#ifdef SYS_mkdir
        SYS_mkdir,    SYS_rename,  SYS_link,      SYS_unlink,    SYS_rmdir,
        SYS_chmod,    SYS_symlink, SYS_creat,     SYS_chown,     SYS_lchown,
#endif
    };
    return changing.contains(nr);
}

enum class Outcome { Killed, Finished, NoTracing };

// Runs `lumetra-data build source out` under ptrace and kills it as it
// enters its step-th filesystem-changing system call (counted from 1).
Outcome buildKilledAt(int step, const fs::path& source, const fs::path& out) {
    pid_t pid = ::fork();
    if (pid == 0) {
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            ::_exit(126);
        ::raise(SIGSTOP);
        ::execl(Tool.c_str(), Tool.c_str(), "build", source.c_str(), out.c_str(), nullptr);
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFSTOPPED(status))
        return Outcome::NoTracing;
    ::ptrace(PTRACE_SETOPTIONS, pid, nullptr,
             PTRACE_O_TRACESYSGOOD | PTRACE_O_TRACEEXEC | PTRACE_O_EXITKILL);
    int seen = 0;
    int signal = 0;
    for (;;) {
        ::ptrace(PTRACE_SYSCALL, pid, nullptr, signal);
        ::waitpid(pid, &status, 0);
        if (WIFEXITED(status) || WIFSIGNALED(status))
            return Outcome::Finished;
        signal = 0;
        if (WSTOPSIG(status) == (SIGTRAP | 0x80)) {
            __ptrace_syscall_info info{};
            ::ptrace(PTRACE_GET_SYSCALL_INFO, pid, sizeof info, &info);
            if (info.op == PTRACE_SYSCALL_INFO_ENTRY && changesFiles(info) && ++seen == step) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                return Outcome::Killed;
            }
        } else if (WSTOPSIG(status) != SIGTRAP) {
            signal = WSTOPSIG(status);
        }
    }
}

int run(const std::string& command) {
    int raw = std::system((command + " >/dev/null 2>&1").c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

std::vector<std::string> leftovers(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename() != "lumetra")
            names.push_back(entry.path().filename().string());
    return names;
}

class KilledBuild : public ::testing::TestWithParam<bool> {};

TEST_P(KilledBuild, LeavesOutputWhollyOldOrWhollyNewAndTheNextRunClearsUp) {
    const bool outputExists = GetParam();
    TempDir sources, reference;
    const auto oldSource = sources.path() / "old", newSource = sources.path() / "new";
    fs::create_directories(oldSource);
    fs::create_directories(newSource);
    smallSources().write(oldSource);
    auto changed = smallSources();
    changed.localita[0][0] = "ZUNGRI";
    changed.zone["roma"][1][5] = "";
    changed.write(newSource);
    // Leftovers of a build killed earlier still, for the killed one to clear.
    auto prepare = [&](const fs::path& work) {
        fs::create_directories(work / ".lumetra.build-Ab12Cd");
        if (!outputExists)
            return;
        ASSERT_EQ(run(Tool + " build " + oldSource.string() + " " + (work / "lumetra").string()),
                  0);
        writeBytes(work / "lumetra" / "lumetra", "the program");
    };
    prepare(reference.path());
    const auto whollyOld = outputExists ? snapshot(reference.path() / "lumetra")
                                        : std::map<std::string, std::string>{};
    ASSERT_EQ(
        run(Tool + " build " + newSource.string() + " " + (reference.path() / "lumetra").string()),
        0);
    const auto whollyNew = snapshot(reference.path() / "lumetra");

    int killedOld = 0, killedNew = 0, killedNewWithLeftovers = 0;
    for (int step = 1;; ++step) {
        TempDir work;
        const auto out = work.path() / "lumetra";
        prepare(work.path());
        auto outcome = buildKilledAt(step, newSource, out);
        if (outcome == Outcome::NoTracing)
            GTEST_SKIP() << "processes cannot be traced here";
        if (outcome == Outcome::Finished) {
            EXPECT_EQ(snapshot(out), whollyNew);
            break;
        }
        SCOPED_TRACE("killed at step " + std::to_string(step));
        const bool exists = fs::exists(out);
        const auto now = exists ? snapshot(out) : std::map<std::string, std::string>{};
        if (now == whollyNew) {
            ++killedNew;
            killedNewWithLeftovers += leftovers(work.path()).empty() ? 0 : 1;
        } else {
            EXPECT_EQ(exists, outputExists);
            EXPECT_EQ(now, whollyOld);
            ++killedOld;
        }
        if (exists) {
            EXPECT_THAT(check(out), IsEmpty());
        }

        EXPECT_EQ(run(Tool + " build " + newSource.string() + " " + out.string()), 0);
        EXPECT_EQ(snapshot(out), whollyNew);
        EXPECT_THAT(leftovers(work.path()), IsEmpty());
    }
    // Kills landed before the switch, and after it while the previous
    // folder was still being removed.
    EXPECT_GT(killedOld, 10);
    EXPECT_GT(killedNew, 0);
    if (outputExists) {
        EXPECT_GT(killedNewWithLeftovers, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Output, KilledBuild, ::testing::Values(true, false), [](const auto& test) {
    return std::string(test.param ? "Existing" : "New");
});

} // namespace
} // namespace lumetra::data::test
