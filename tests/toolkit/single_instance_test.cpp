// The single-instance lock, taken by copies of a probe program
// (instance_probe.cpp) in a temporary folder of the test's own: one copy per
// user, a lock in the user's own folder that no other user can take or
// block, never blocked by a copy that died; and the socket beside it, through
// which a second start brings the running copy's window forward, talking
// only to the same user's copies.
#include "support/case_name.h"
#include "support/instance_lock.h"
#include "toolkit/single_instance.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <signal.h>

#include <cstring>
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

    // The probe running with these arguments, as this user or, with
    // command, as the one command runs programs as.
    QProcess& startProbe(const QStringList& arguments, const QStringList& command = {}) {
        auto& probe = copies_.emplace_back(std::make_unique<QProcess>());
        probe->setProcessEnvironment(environment);
        QStringList line = command;
        line << QStringLiteral(INSTANCE_PROBE) << arguments;
        probe->start(line.takeFirst(), line);
        return *probe;
    }

    // A running copy of the probe.
    QProcess& startCopy(const QStringList& extra = {}, const QStringList& command = {}) {
        return startProbe(QStringList{QString::fromStdString(kName)} << extra, command);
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

    // The next line a copy prints, without its line break; empty if none
    // comes.
    static std::string nextLine(QProcess& copy) {
        while (!copy.canReadLine())
            if (!copy.waitForReadyRead(patience))
                return {};
        return copy.readLine().trimmed().toStdString();
    }

    // Ends a copy with a window and gives what it printed that was not read.
    static std::string releaseAndRest(QProcess& copy) {
        release(copy);
        return copy.readAll().toStdString();
    }

    fs::path ownFallbackLock() const { return fallbackLock(temp.tmp(), kName, ::geteuid()); }
    fs::path socketOf(uid_t user) const {
        return fallbackLock(temp.tmp(), kName, user).parent_path() / (kName + ".instance.socket");
    }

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

constexpr const char* kForward = "forward minimised=0 active=1";

// A second start brings the running copy's window forward, restored from
// minimised and active, each time, and ends at once, silently, with status 0.
// The socket is the user's alone and goes when the copy ends.
TEST_F(SingleInstance, ASecondStartBringsTheRunningWindowForward) {
    QProcess& first = startCopy({"window"});
    QByteArray shown;
    ASSERT_TRUE(admitted(first, &shown));
    EXPECT_EQ(shown, "minimised=1 active=0");
    struct stat socket {};
    ASSERT_EQ(::lstat(socketOf(::geteuid()).c_str(), &socket), 0);
    EXPECT_TRUE(S_ISSOCK(socket.st_mode));
    EXPECT_EQ(socket.st_mode & 0777, 0600u);

    for (int start = 1; start <= 2; ++start) {
        EXPECT_TRUE(refused(startCopy({"window"}))) << start;
        EXPECT_EQ(nextLine(first), kForward) << start;
    }
    EXPECT_EQ(releaseAndRest(first), "");
    EXPECT_FALSE(fs::exists(fs::symlink_status(socketOf(::geteuid()))));
}

// A second start hands on the activation token it was started with; one the
// call cannot carry (with a space, or too long) is left out and the window
// still comes forward. The running copy heeds only a whole call: a line that
// is not one is ignored.
TEST_F(SingleInstance, ASecondStartHandsOnItsActivationToken) {
    QProcess& first = startCopy({"window"});
    ASSERT_TRUE(admitted(first));
    const auto startWithToken = [this](const QString& token) {
        environment.insert("XDG_ACTIVATION_TOKEN", token);
        QProcess& copy = startCopy({"window"});
        environment.remove("XDG_ACTIVATION_TOKEN");
        return refused(copy);
    };
    const auto send = [this](const std::string& line) {
        const int call = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = socketOf(::geteuid()).string();
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        const bool sent =
            ::connect(call, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
            ::send(call, line.data(), line.size(), MSG_NOSIGNAL) == ssize_t(line.size());
        ::close(call);
        return sent;
    };
    const std::string longest(SingleInstanceLock::kMaxTokenLength, 't');
    EXPECT_TRUE(startWithToken("launcher-1_x"));
    EXPECT_EQ(nextLine(first), kForward);
    EXPECT_EQ(nextLine(first), "token launcher-1_x");
    EXPECT_TRUE(startWithToken(QString::fromStdString(longest)));
    EXPECT_EQ(nextLine(first), kForward);
    EXPECT_EQ(nextLine(first), "token " + longest);

    // Each start or line is followed by a call with the token "next": what
    // the copy says before that call's answer is what it made of the first.
    struct Case {
        const char* name;
        std::function<bool()> call;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {"TokenWithASpace", [&] { return startWithToken("two words"); }, {kForward}},
        {"TokenTooLong",
         [&] { return startWithToken(QString::fromStdString(longest + "t")); },
         {kForward}},
        {"PlainCall", [&] { return send("forward\n"); }, {kForward}},
        {"CallWithToken", [&] { return send("forward abc\n"); }, {kForward, "token abc"}},
        {"TwoWords", [&] { return send("forward two words\n"); }, {}},
        {"EmptyToken", [&] { return send("forward \n"); }, {}},
        {"AnotherWord", [&] { return send("forwards\n"); }, {}},
        {"NoLineEnd", [&] { return send("forward abc"); }, {}},
        {"TooLong", [&] { return send("forward " + longest + "t\n"); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.call());
        ASSERT_TRUE(startWithToken("next"));
        std::vector<std::string> heard;
        for (std::string line = nextLine(first); line != "token next"; line = nextLine(first)) {
            ASSERT_FALSE(line.empty());
            heard.push_back(line);
        }
        ASSERT_FALSE(heard.empty());
        heard.pop_back(); // the forward of the call with "next"
        EXPECT_EQ(heard, c.heard);
    }
    EXPECT_EQ(releaseAndRest(first), "");
}

// The socket of a copy that was killed stays behind, dead: the next copy
// replaces it, and a start after it brings the new copy forward.
TEST_F(SingleInstance, TheSocketOfACopyThatDiedIsReplaced) {
    QProcess& first = startCopy({"window"});
    ASSERT_TRUE(admitted(first));
    first.kill();
    first.waitForFinished(patience);
    ASSERT_TRUE(fs::exists(fs::symlink_status(socketOf(::geteuid()))));

    QProcess& second = startCopy({"window"});
    ASSERT_TRUE(admitted(second));
    EXPECT_TRUE(refused(startCopy({"window"})));
    EXPECT_EQ(nextLine(second), kForward);
    release(second);
}

// Whatever is at the socket's place, a second start ends at once: a dead
// socket beside a running copy, or a copy that never answers (its calls fill
// up the socket's queue).
TEST_F(SingleInstance, ASecondStartNeverWaitsForTheRunningCopy) {
    QProcess& first = startCopy();
    ASSERT_TRUE(admitted(first));
    for (int start = 1; start <= 12; ++start)
        EXPECT_TRUE(refused(startCopy({"window"}))) << start;

    const fs::path path = socketOf(::geteuid());
    fs::remove(path);
    const int dead = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(dead, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(dead);
    EXPECT_TRUE(refused(startCopy({"window"})));
    release(first);
}

// A socket that is not the user's alone is never called: open to the user's
// group or to others, or made by another user. The running copy hears only
// the start after its socket is the user's alone again.
TEST_F(SingleInstance, ASocketThatIsNotTheUsersAloneIsNotCalled) {
    QProcess& first = startCopy({"window"});
    ASSERT_TRUE(admitted(first));
    const fs::path path = socketOf(::geteuid());
    std::string why;
    const bool root = asOtherUser(why).has_value();

    for (const mode_t mode : {0660, 0620, 0606, 0666}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        EXPECT_TRUE(refused(startCopy({"window"})));
    }
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    if (root) {
        ASSERT_EQ(::lchown(path.c_str(), kOtherUser, kOtherUser), 0);
        EXPECT_TRUE(refused(startCopy({"window"})));
        ASSERT_EQ(::lchown(path.c_str(), ::geteuid(), ::getegid()), 0);
    }
    EXPECT_TRUE(refused(startCopy({"window"})));
    EXPECT_EQ(nextLine(first), kForward);
    EXPECT_EQ(releaseAndRest(first), "");
}

// A connection to a socket file, made (and with the call sent) or not.
int connectTo(const fs::path& path, bool call) {
    const int connection = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (::connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(connection);
        return -1;
    }
    if (call)
        (void)::send(connection, "forward\n", 8, MSG_NOSIGNAL);
    return connection;
}

// Whether the running copy has hung up a connection: waits for it with a
// long patience (only to end a hung test) when asked to.
bool hungUp(int connection, bool wait) {
    pollfd ready{connection, POLLIN, 0};
    if (::poll(&ready, 1, wait ? patience : 0) != 1)
        return false;
    // The end of the connection; reset when what it sent was not read.
    char byte = 0;
    const ssize_t got = ::recv(connection, &byte, 1, MSG_DONTWAIT);
    return got == 0 || (got < 0 && errno == ECONNRESET);
}

// Callers who come while the running copy has no descriptor left are hung
// up at once, through its spare one, rather than left waiting for ever,
// which would keep the copy's socket ready and the copy busy with it; once
// it has descriptors again, a second start brings it forward.
TEST_F(SingleInstance, CallersWithNoDescriptorLeftAreHungUpAtOnce) {
    QProcess& first = startCopy({"window-at-limit"});
    ASSERT_TRUE(admitted(first));
    std::vector<int> callers;
    for (int caller = 0; caller < 3; ++caller)
        callers.push_back(connectTo(socketOf(::geteuid()), caller % 2 == 0));
    for (const int caller : callers) {
        ASSERT_GE(caller, 0);
        EXPECT_TRUE(hungUp(caller, true));
        ::close(caller);
    }
    first.write("free\n");
    EXPECT_EQ(nextLine(first), "freed");
    EXPECT_TRUE(refused(startCopy({"window"})));
    EXPECT_EQ(nextLine(first), kForward);
    EXPECT_EQ(releaseAndRest(first), "");
}

// Without even the room its spare descriptor makes, the running copy stops
// listening for a moment, and hears the call that waited once it has
// descriptors again.
TEST_F(SingleInstance, ACallThatCameWithNoRoomIsHeardOnceThereIsRoom) {
    QProcess& first = startCopy({"window-without-room"});
    ASSERT_TRUE(admitted(first));
    const int caller = connectTo(socketOf(::geteuid()), true);
    ASSERT_GE(caller, 0);
    first.write("free\n");
    EXPECT_EQ(nextLine(first), "freed");
    EXPECT_EQ(nextLine(first), kForward);
    ::close(caller);
    EXPECT_EQ(releaseAndRest(first), "");
}

// Connections that never call are kept no more than kMostCalls at once: a
// newer one hangs up the oldest, and a second start is still heard.
TEST_F(SingleInstance, ConnectionsThatNeverCallAreKeptAFewAtOnce) {
    QProcess& first = startCopy({"window"});
    ASSERT_TRUE(admitted(first));
    std::vector<int> silent;
    for (std::size_t caller = 0; caller < SingleInstanceLock::kMostCalls + 2; ++caller) {
        silent.push_back(connectTo(socketOf(::geteuid()), false));
        ASSERT_GE(silent.back(), 0);
    }
    EXPECT_TRUE(hungUp(silent[0], true));
    EXPECT_TRUE(hungUp(silent[1], true));
    for (std::size_t caller = 2; caller < silent.size(); ++caller)
        EXPECT_FALSE(hungUp(silent[caller], false)) << caller;
    EXPECT_TRUE(refused(startCopy({"window"})));
    EXPECT_EQ(nextLine(first), kForward);
    for (const int caller : silent)
        ::close(caller);
    EXPECT_EQ(releaseAndRest(first), "");
}

// The user's own socket file, but listened on by another user's process: a
// second start connects, sees who listens, and says nothing.
TEST_F(SingleInstance, AListenerOfAnotherUserIsToldNothing) {
    std::string why;
    if (!asOtherUser(why))
        GTEST_SKIP() << why;
    QProcess& first = startCopy();
    ASSERT_TRUE(admitted(first));
    const fs::path path = socketOf(::geteuid());
    fs::remove(path);
    QProcess& stranger = startProbe(
        {"listen-as", QString::number(kOtherUser), QString::fromStdString(path.string())});
    ASSERT_EQ(nextLine(stranger), "listening");

    EXPECT_TRUE(refused(startCopy({"window"})));
    stranger.write("\n");
    EXPECT_EQ(nextLine(stranger), "heard nothing");
    release(first);
}

// A copy answers only its own user's starts: a call from another user (here
// root, who can reach any folder) is not heeded.
TEST_F(SingleInstance, ACallFromAnotherUserIsNotHeeded) {
    std::string why;
    const auto other = asOtherUser(why);
    if (!other)
        GTEST_SKIP() << why;
    QProcess& theirs = startCopy({"window"}, *other);
    ASSERT_TRUE(admitted(theirs));
    const fs::path path = socketOf(kOtherUser);

    const int call = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::connect(call, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // The copy may drop a caller of another user before the line arrives:
    // whether the sending succeeds does not matter, only that it is not heeded.
    (void)::send(call, "forward\n", 8, MSG_NOSIGNAL);
    ::close(call);

    EXPECT_TRUE(refused(startCopy({"window"}, *other)));
    EXPECT_EQ(nextLine(theirs), kForward);
    EXPECT_EQ(releaseAndRest(theirs), "");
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
