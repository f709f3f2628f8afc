// The program takes the single-instance lock before its window: a second
// copy of the real program ends at once, silently; another user's copy runs
// beside it; the lock is the one file the program writes. The lock's own
// rules are tested with the toolkit.
#include "support/instance_lock.h"
#include "support/program_dir.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <set>

namespace lumetra::test {
namespace {

namespace fs = std::filesystem;

class SingleInstance : public ::testing::Test {
protected:
    SingleInstance() {
        // The program runs from a copy beside the fixture's data files, which
        // every user can read; the users share a temporary folder of the
        // test's own, as they share /tmp.
        fs::copy_file(LUMETRA_PROGRAM_DIR "/lumetra", dir / "lumetra");
        readableByAll(dir.path().parent_path());
        for (const auto& entry : fs::recursive_directory_iterator(dir.path().parent_path()))
            readableByAll(entry.path());
    }

    static void readableByAll(const fs::path& path) {
        const fs::perms read = fs::perms::group_read | fs::perms::others_read;
        const fs::perms enter = fs::perms::group_exec | fs::perms::others_exec;
        fs::permissions(path, fs::is_directory(path) ? read | enter : read, fs::perm_options::add);
    }

    ~SingleInstance() override {
        for (QProcess* copy : {&first, &second, &theirs}) {
            if (copy->state() != QProcess::NotRunning) {
                ::kill(static_cast<pid_t>(copy->processId()), SIGKILL);
                copy->waitForFinished();
            }
        }
    }

    // Starts the program, as this user or, with command, as the one command
    // runs programs as; with runtime, in a session whose runtime folder it is.
    void start(QProcess& process, const QStringList& command = {}, const fs::path& runtime = {}) {
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("TMPDIR", QString::fromStdString(temp.tmp().string()));
        env.remove("XDG_RUNTIME_DIR");
        if (!runtime.empty())
            env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.string()));
        process.setProcessEnvironment(env);
        QStringList arguments = command;
        arguments << QString::fromStdString((dir / "lumetra").string());
        process.start(arguments.takeFirst(), arguments);
        ASSERT_TRUE(process.waitForStarted());
    }

    fs::path lockOf(uid_t user) const { return fallbackLock(temp.tmp(), "lumetra", user); }

    ProgramDir dir{sampleLocalities(), sampleProvinces()};
    SharedTemp temp;
    QProcess first;
    QProcess second;
    QProcess theirs;
};

// Every file and folder under dir, by its path relative to dir.
std::set<std::string> contents(const fs::path& dir) {
    std::set<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        found.insert(fs::relative(entry.path(), dir).string());
    return found;
}

TEST_F(SingleInstance, ASecondCopyEndsAtOnceAndLeavesTheFirstAlone) {
    const fs::path runtime = temp.path() / "run";
    fs::create_directory(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    const fs::path lock = runtime / "lumetra.instance.lock";
    const auto programFiles = contents(dir.path());
    start(first, {}, runtime);
    ASSERT_TRUE(waitUntilLockHeld(lock));

    start(second, {}, runtime);
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardOutput().isEmpty());
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_TRUE(lockHeld(lock));

    // The lock is all the program has written.
    EXPECT_EQ(contents(runtime), std::set<std::string>{"lumetra.instance.lock"});
    EXPECT_TRUE(fs::is_empty(temp.tmp()));
    EXPECT_EQ(contents(dir.path()), programFiles);
}

TEST_F(SingleInstance, AnotherUsersCopyDoesNotStopTheProgram) {
    std::string why;
    const auto other = asOtherUser(why);
    if (!other)
        GTEST_SKIP() << why;
    start(theirs, *other);
    ASSERT_TRUE(waitUntilLockHeld(lockOf(kOtherUser)));

    start(first);
    EXPECT_TRUE(waitUntilLockHeld(lockOf(::geteuid())));
    EXPECT_EQ(theirs.state(), QProcess::Running);
}

} // namespace
} // namespace lumetra::test
