// The single-instance lock, taken by copies of a probe program
// (instance_probe.cpp) in a temporary folder of the test's own: one copy per
// user, a lock in the user's own folder that no other user can take or
// block, never blocked by a copy that died.
#include "support/case_name.h"
#include "support/instance_lock.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <sys/file.h>
#include <unistd.h>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace lumetra::test {
namespace {

namespace fs = std::filesystem;

constexpr int patience = 30000; // ms; only to end a hung probe
const std::string kName = "lumetra";

class SingleInstance : public ::testing::Test {
protected:
    SingleInstance() {
        environment.insert("TMPDIR", QString::fromStdString(temp.tmp().string()));
        environment.remove("XDG_RUNTIME_DIR");
    }

    ~SingleInstance() override {
        for (auto& copy : copies_) {
            copy->kill();
            copy->waitForFinished(patience);
        }
        for (int fd : heldLocks)
            ::close(fd);
    }

    // A running copy of the probe, as this user or, with command, as the
    // one command runs programs as.
    QProcess& startCopy(const QStringList& extra = {}, const QStringList& command = {}) {
        auto& copy = copies_.emplace_back(std::make_unique<QProcess>());
        copy->setProcessEnvironment(environment);
        QStringList arguments = command;
        arguments << QStringLiteral(INSTANCE_PROBE) << QString::fromStdString(kName) << extra;
        copy->start(arguments.takeFirst(), arguments);
        return *copy;
    }

    // Waits for a copy to report that it was admitted; the rest of its line
    // is left in rest.
    static bool admitted(QProcess& copy, QByteArray* rest = nullptr) {
        while (!copy.canReadLine())
            if (!copy.waitForReadyRead(patience))
                return false;
        const QByteArray line = copy.readLine().trimmed();
        if (rest)
            *rest = line.mid(9);
        return line.startsWith("admitted");
    }

    // Whether a copy ended at once, silently and with status 0: refused.
    static bool refused(QProcess& copy) {
        return copy.waitForFinished(patience) && copy.exitStatus() == QProcess::NormalExit &&
               copy.exitCode() == 0 && copy.readAll().isEmpty();
    }

    static void release(QProcess& copy) {
        copy.write("\n");
        copy.waitForFinished(patience);
    }

    fs::path ownFallbackLock() const { return fallbackLock(temp.tmp(), kName, ::geteuid()); }

    SharedTemp temp;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    std::vector<int> heldLocks; // lock files this test holds, closed when it ends

private:
    std::vector<std::unique_ptr<QProcess>> copies_;
};

// Every file and folder under dir, by its path relative to dir.
std::set<std::string> contents(const fs::path& dir) {
    std::set<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        found.insert(fs::relative(entry.path(), dir).string());
    return found;
}

TEST_F(SingleInstance, ASecondCopyEndsSilentlyAndAKilledCopyDoesNotBlock) {
    QProcess& first = startCopy();
    ASSERT_TRUE(admitted(first));
    EXPECT_TRUE(refused(startCopy()));

    first.kill();
    ASSERT_TRUE(first.waitForFinished(patience));
    EXPECT_EQ(first.exitStatus(), QProcess::CrashExit);
    // The dead copy's lock file is left behind, and does not count.
    ASSERT_TRUE(fs::exists(ownFallbackLock()));

    QProcess& third = startCopy();
    EXPECT_TRUE(admitted(third));
    release(third);
}

TEST_F(SingleInstance, ACopyEndingNormallyLetsTheNextOneRun) {
    QProcess& first = startCopy();
    ASSERT_TRUE(admitted(first));
    release(first);
    QProcess& second = startCopy();
    EXPECT_TRUE(admitted(second));
    release(second);
}

// A program the copy starts (a help viewer, a print command) does not keep
// the lock once the copy has ended.
TEST_F(SingleInstance, AProgramTheCopyStartedDoesNotHoldTheLock) {
    QProcess& first = startCopy({"spawn"});
    QByteArray child;
    ASSERT_TRUE(admitted(first, &child));
    const pid_t childId = child.toInt();
    ASSERT_GT(childId, 0);
    first.kill();
    first.waitForFinished(patience);

    QProcess& second = startCopy();
    EXPECT_TRUE(admitted(second));
    release(second);
    ::kill(childId, SIGKILL);
}

TEST_F(SingleInstance, WithoutAUsableTemporaryFolderEveryCopyRuns) {
    for (const char* folder : {"/nonexistent/lumetra-test-tmp", "/proc"}) {
        environment.insert("TMPDIR", folder);
        QProcess& first = startCopy();
        QProcess& second = startCopy();
        EXPECT_TRUE(admitted(first)) << folder;
        EXPECT_TRUE(admitted(second)) << folder;
        release(first);
        release(second);
    }
}

// Where the lock lives: $XDG_RUNTIME_DIR when it is the user's alone,
// otherwise the user's own folder in the temporary folder.
struct Place {
    const char* name;
    // Sets $XDG_RUNTIME_DIR (or not) for a test whose folders are under root.
    std::function<void(QProcessEnvironment&, const fs::path& root)> runtime;
    bool inRuntimeFolder;
    bool needsRoot = false;
    friend void PrintTo(const Place& p, std::ostream* os) { *os << p.name; }
};

// A folder under root with these permissions.
fs::path folder(const fs::path& root, const char* name, fs::perms perms) {
    fs::create_directory(root / name);
    fs::permissions(root / name, perms);
    return root / name;
}

void setRuntime(QProcessEnvironment& environment, const fs::path& path) {
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(path.string()));
}

const Place kPlaces[] = {
    {"PrivateRuntimeFolder",
     [](QProcessEnvironment& e, const fs::path& root) {
         setRuntime(e, folder(root, "run", fs::perms::owner_all));
     },
     true},
    {"NoRuntimeFolder", [](QProcessEnvironment&, const fs::path&) {}, false},
    {"RuntimeFolderThatDoesNotExist",
     [](QProcessEnvironment& e, const fs::path& root) { setRuntime(e, root / "none"); }, false},
    {"RelativeRuntimeFolder",
     [](QProcessEnvironment& e, const fs::path& root) {
         folder(root, "run", fs::perms::owner_all);
         e.insert("XDG_RUNTIME_DIR", "run");
     },
     false},
    {"RuntimeFolderWritableByAll",
     [](QProcessEnvironment& e, const fs::path& root) {
         setRuntime(e, folder(root, "run", fs::perms::all));
     },
     false},
    {"RuntimeFolderWritableByItsGroup",
     [](QProcessEnvironment& e, const fs::path& root) {
         setRuntime(e, folder(root, "run", fs::perms::owner_all | fs::perms::group_all));
     },
     false},
    {"RuntimeFolderThatIsALink",
     [](QProcessEnvironment& e, const fs::path& root) {
         fs::create_directory_symlink(folder(root, "run", fs::perms::owner_all), root / "link");
         setRuntime(e, root / "link");
     },
     false},
    {"RuntimeFolderOfAnotherUser",
     [](QProcessEnvironment& e, const fs::path& root) {
         const fs::path run = folder(root, "run", fs::perms::owner_all);
         ASSERT_EQ(::chown(run.c_str(), kOtherUser, kOtherUser), 0);
         setRuntime(e, run);
     },
     false, true},
};

class LockPlace : public SingleInstance, public ::testing::WithParamInterface<Place> {};

TEST_P(LockPlace, IsTheUsersOwnFolder) {
    const Place& place = GetParam();
    std::string why;
    if (place.needsRoot && !asOtherUser(why))
        GTEST_SKIP() << why;
    place.runtime(environment, temp.path());

    QProcess& first = startCopy();
    ASSERT_TRUE(admitted(first));
    const fs::path lock = place.inRuntimeFolder ? temp.path() / "run" / (kName + ".instance.lock")
                                                : ownFallbackLock();
    EXPECT_TRUE(lockHeld(lock)) << lock;
    EXPECT_TRUE(refused(startCopy()));
    if (place.inRuntimeFolder) {
        EXPECT_TRUE(fs::is_empty(temp.tmp()));
    } else {
        // Made for the user alone.
        const auto made = fs::symlink_status(lock.parent_path());
        EXPECT_EQ(made.type(), fs::file_type::directory);
        EXPECT_EQ(made.permissions(), fs::perms::owner_all);
        if (fs::is_directory(temp.path() / "run")) {
            EXPECT_TRUE(fs::is_empty(temp.path() / "run"));
        }
    }
    release(first);
}

INSTANTIATE_TEST_SUITE_P(SingleInstance, LockPlace, ::testing::ValuesIn(kPlaces), CaseName());

// What another user (or a mishap) may have left where the user's own
// folder in the temporary folder goes: a folder that is not the user's
// alone is never used, and nothing is written into it, so that no one can
// block the copies or lure their lock elsewhere; they run unchecked.
struct Planted {
    const char* name;
    std::function<void(const fs::path& own, const fs::path& root, std::vector<int>& held)> plant;
    bool needsRoot = false;
    friend void PrintTo(const Planted& p, std::ostream* os) { *os << p.name; }
};

// A lock file in folder, held until the file is closed.
void holdLockIn(const fs::path& folderPath, std::vector<int>& held) {
    const fs::path lock = folderPath / (kName + ".instance.lock");
    const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    ASSERT_GE(fd, 0);
    held.push_back(fd);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
}

const Planted kPlanted[] = {
    {"FolderWritableByAll",
     [](const fs::path& own, const fs::path&, std::vector<int>&) {
         fs::create_directory(own);
         fs::permissions(own, fs::perms::all);
     }},
    {"LinkToAFolderOfTheUser",
     [](const fs::path& own, const fs::path& root, std::vector<int>&) {
         fs::create_directory_symlink(folder(root, "elsewhere", fs::perms::owner_all), own);
     }},
    {"FileInItsPlace", [](const fs::path& own, const fs::path&,
                          std::vector<int>&) { std::ofstream(own.string()) << "x"; }},
    {"FolderOfAnotherUserHoldingTheLock",
     [](const fs::path& own, const fs::path&, std::vector<int>& held) {
         fs::create_directory(own);
         holdLockIn(own, held);
         fs::permissions(own, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
         ASSERT_EQ(::chown(own.c_str(), kOtherUser, kOtherUser), 0);
     },
     true},
    {"PrivateFolderOfAnotherUser",
     [](const fs::path& own, const fs::path&, std::vector<int>&) {
         fs::create_directory(own);
         fs::permissions(own, fs::perms::owner_all);
         ASSERT_EQ(::chown(own.c_str(), kOtherUser, kOtherUser), 0);
     },
     true},
};

class PlantedFolder : public SingleInstance, public ::testing::WithParamInterface<Planted> {};

TEST_P(PlantedFolder, IsNotUsedAndBlocksNoCopy) {
    const Planted& planted = GetParam();
    std::string why;
    if (planted.needsRoot && !asOtherUser(why))
        GTEST_SKIP() << why;
    const fs::path own = ownFallbackLock().parent_path();
    planted.plant(own, temp.path(), heldLocks);
    const auto before = contents(temp.path());

    QProcess& first = startCopy();
    QProcess& second = startCopy();
    EXPECT_TRUE(admitted(first));
    EXPECT_TRUE(admitted(second));
    EXPECT_EQ(contents(temp.path()), before);
    release(first);
    release(second);
}

INSTANTIATE_TEST_SUITE_P(SingleInstance, PlantedFolder, ::testing::ValuesIn(kPlanted), CaseName());

// Two users at once, sharing the temporary folder: each runs one copy, and
// what the other leaves in the shared folder (a lock file where all users'
// copies once met, naming a running process) stops no one.
TEST_F(SingleInstance, TwoUsersRunOneCopyEach) {
    std::string why;
    const auto other = asOtherUser(why);
    if (!other)
        GTEST_SKIP() << why;

    QProcess& theirs = startCopy({}, *other);
    ASSERT_TRUE(admitted(theirs));
    EXPECT_TRUE(lockHeld(fallbackLock(temp.tmp(), kName, kOtherUser)));
    const fs::path shared = temp.tmp() / (kName + ".instance.lock");
    std::ofstream(shared.string()) << theirs.processId() << "\n";
    ASSERT_EQ(::chown(shared.c_str(), kOtherUser, kOtherUser), 0);

    QProcess& mine = startCopy();
    ASSERT_TRUE(admitted(mine));
    EXPECT_TRUE(lockHeld(ownFallbackLock()));
    EXPECT_TRUE(refused(startCopy({}, *other)));
    EXPECT_TRUE(refused(startCopy()));
    release(theirs);
    release(mine);
}

} // namespace
} // namespace lumetra::test
