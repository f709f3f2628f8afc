// OUTPUT as other users and the system meet it: a rebuild keeps owners,
// groups and the set-group-ID bit; a read-only folder of an ordinary user's
// never blocks a later build; a source folder that cannot be listed is
// reported; a mount point is refused before anything is copied.
#include "data/builder.h"
#include "data/file_steps.h"
#include "support/fixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

namespace lumetra::data::test {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

const std::string Tool = std::string(LUMETRA_TOOLS_DIR) + "/lumetra-data";

// An ordinary user, and a group of some users that it may be in.
constexpr uid_t Nobody = 65534;
constexpr gid_t Shared = 23456;

struct stat statOf(const fs::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        throw std::runtime_error("cannot stat " + path.string());
    return st;
}

void chownAll(const fs::path& root, uid_t owner, gid_t group) {
    ::lchown(root.c_str(), owner, group);
    for (const auto& entry : fs::recursive_directory_iterator(root))
        ::lchown(entry.path().c_str(), owner, group);
}

std::vector<std::string> entries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    return names;
}

struct Run {
    int status;
    std::string err;
};

// Runs lumetra-data as Nobody, in the given group as well when there is one.
// Only root can switch users: the caller skips otherwise.
Run asNobody(const std::string& arguments, std::optional<gid_t> group, const fs::path& scratch) {
    const auto err = scratch / "stderr";
    const std::string groups =
        group ? "--groups=" + std::to_string(*group) : std::string("--clear-groups");
    const std::string command = "setpriv --reuid=" + std::to_string(Nobody) +
                                " --regid=" + std::to_string(Nobody) + " " + groups + " " + Tool +
                                " " + arguments + " >/dev/null 2>" + err.string();
    int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readBytes(err)};
}

bool canSwitchUsers() {
    return ::geteuid() == 0 && std::system("command -v setpriv >/dev/null") == 0;
}

// Folders that Nobody can reach: the sources readable, `work` its own.
struct NobodysFolders {
    TempDir scratch;
    fs::path source = scratch.path() / "source", work = scratch.path() / "work";

    NobodysFolders() {
        fs::permissions(scratch.path(), fs::perms(0755));
        fs::create_directories(source);
        smallSources().write(source);
        fs::create_directories(work);
        chownAll(work, Nobody, Nobody);
    }
};

TEST(OutputOwners, ARebuildKeepsOwnersGroupsAndTheSetGroupIdBit) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving files to other users needs root";
    TempDir work, source;
    smallSources().write(source.path());
    const auto out = work.path() / "lumetra";
    ASSERT_TRUE(build(source.path(), out).ok);
    writeBytes(out / "lumetra", "the program");
    fs::create_directory(out / "mine");
    writeBytes(out / "mine" / "notes.txt", "my notes");
    ASSERT_EQ(::chown(out.c_str(), 12345, Shared), 0);
    ASSERT_EQ(::chmod(out.c_str(), 02775), 0);
    ASSERT_EQ(::chown((out / "zone").c_str(), 34567, 45678), 0);
    ASSERT_EQ(::chmod((out / "zone").c_str(), 0750), 0);
    ASSERT_EQ(::chown((out / "mine").c_str(), 45678, 56789), 0);

    auto result = build(source.path(), out);

    ASSERT_TRUE(result.ok) << ::testing::PrintToString(result.errors);
    auto folder = statOf(out);
    EXPECT_EQ(folder.st_uid, 12345u);
    EXPECT_EQ(folder.st_gid, Shared);
    EXPECT_EQ(folder.st_mode & 07777, 02775u);
    // What the build wrote is OUTPUT's; what it carried over keeps its own.
    for (const char* built : {"localita.loc", "cap.pv", "zone/roma.loc", "zone/roma.civ"}) {
        EXPECT_EQ(statOf(out / built).st_uid, 12345u) << built;
        EXPECT_EQ(statOf(out / built).st_gid, Shared) << built;
    }
    auto zone = statOf(out / "zone");
    EXPECT_EQ(zone.st_uid, 34567u);
    EXPECT_EQ(zone.st_gid, 45678u);
    EXPECT_EQ(zone.st_mode & 07777, 0750u);
    EXPECT_EQ(statOf(out / "mine").st_uid, 45678u);
    EXPECT_EQ(statOf(out / "mine").st_gid, 56789u);
    EXPECT_EQ(statOf(out / "lumetra").st_uid, 0u);
    EXPECT_EQ(readBytes(out / "mine" / "notes.txt"), "my notes");
}

// A folder shared by a group (set-group-ID, writable by the group) rebuilt
// by a member of the group who does not own it stays the group's.
TEST(OutputOwners, AGroupSharedFolderStaysTheGroupsWhenAMemberRebuildsIt) {
    if (!canSwitchUsers())
        GTEST_SKIP() << "switching users needs root and setpriv";
    NobodysFolders folders;
    const auto out = folders.work / "shared";
    ASSERT_TRUE(build(folders.source, out).ok);
    chownAll(out, Nobody, Shared);
    ASSERT_EQ(::chmod(out.c_str(), 02775), 0);
    ASSERT_EQ(::chmod((out / "zone").c_str(), 02775), 0);

    auto run = asNobody("build " + folders.source.string() + " " + out.string(), Shared,
                        folders.scratch.path());

    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(statOf(out).st_gid, Shared);
    EXPECT_EQ(statOf(out).st_mode & 07777, 02775u);
    EXPECT_EQ(statOf(out / "zone").st_gid, Shared);
    EXPECT_EQ(statOf(out / "zone").st_mode & 07777, 02775u);
    EXPECT_EQ(statOf(out / "localita.loc").st_gid, Shared);
    EXPECT_EQ(statOf(out / "zone" / "roma.loc").st_gid, Shared);
}

// An ordinary user's read-only folder inside OUTPUT: each rebuild carries it
// over read-only and removes the previous folder whole, and a build clears
// what an interrupted one left holding such a folder.
TEST(OutputOwners, AReadOnlyFolderOfTheUsersNeverBlocksALaterBuild) {
    if (!canSwitchUsers())
        GTEST_SKIP() << "switching users needs root and setpriv";
    NobodysFolders folders;
    const auto out = folders.work / "lumetra";
    const auto arguments = "build " + folders.source.string() + " " + out.string();
    ASSERT_EQ(asNobody(arguments, std::nullopt, folders.scratch.path()).status, 0);
    fs::create_directory(out / "archive");
    writeBytes(out / "archive" / "old.csv", "kept");
    chownAll(out / "archive", Nobody, Nobody);
    ASSERT_EQ(::chmod((out / "archive").c_str(), 0555), 0);

    for (int rebuild = 1; rebuild <= 2; ++rebuild) {
        auto run = asNobody(arguments, std::nullopt, folders.scratch.path());
        EXPECT_EQ(run.status, 0) << "rebuild " << rebuild << ": " << run.err;
        EXPECT_THAT(entries(folders.work), ::testing::ElementsAre("lumetra")) << rebuild;
    }
    EXPECT_EQ(statOf(out / "archive").st_mode & 07777, 0555u);
    EXPECT_EQ(readBytes(out / "archive" / "old.csv"), "kept");

    // What a build killed after carrying the folder over left beside OUTPUT.
    const auto leftover = folders.work / ".lumetra.build-Ab12Cd";
    fs::create_directories(leftover / "archive");
    fs::create_hard_link(out / "archive" / "old.csv", leftover / "archive" / "old.csv");
    chownAll(leftover, Nobody, Nobody);
    ASSERT_EQ(::chmod((leftover / "archive").c_str(), 0555), 0);
    auto run = asNobody(arguments, std::nullopt, folders.scratch.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(entries(folders.work), ::testing::ElementsAre("lumetra"));
    EXPECT_EQ(readBytes(out / "archive" / "old.csv"), "kept");
}

// An ordinary user's own OUTPUT that is read-only (root would not notice:
// it ignores permissions) is rebuilt, and stays read-only, as its zone
// folder does.
TEST(OutputOwners, AReadOnlyOutputOfTheUsersOwnIsRebuiltAndStaysReadOnly) {
    if (!canSwitchUsers())
        GTEST_SKIP() << "switching users needs root and setpriv";
    NobodysFolders folders;
    const auto out = folders.work / "lumetra";
    const auto arguments = "build " + folders.source.string() + " " + out.string();
    ASSERT_EQ(asNobody(arguments, std::nullopt, folders.scratch.path()).status, 0);
    writeBytes(out / "localita.loc", "not the data");
    ASSERT_EQ(::chmod((out / "zone").c_str(), 0555), 0);
    ASSERT_EQ(::chmod(out.c_str(), 0555), 0);

    auto run = asNobody(arguments, std::nullopt, folders.scratch.path());

    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(statOf(out).st_mode & 07777, 0555u);
    EXPECT_EQ(statOf(out / "zone").st_mode & 07777, 0555u);
    EXPECT_EQ(statOf(out).st_uid, Nobody);
    EXPECT_NE(readBytes(out / "localita.loc"), "not the data");
    EXPECT_THAT(entries(folders.work), ::testing::ElementsAre("lumetra"));
}

TEST(OutputOwners, AZoneFolderThatCannotBeReadIsReportedAndOutputLeftAlone) {
    if (!canSwitchUsers())
        GTEST_SKIP() << "switching users needs root and setpriv";
    NobodysFolders folders;
    ASSERT_EQ(::chmod((folders.source / "zone").c_str(), 0), 0);
    const auto out = folders.work / "lumetra";

    auto run = asNobody("build " + folders.source.string() + " " + out.string(), std::nullopt,
                        folders.scratch.path());

    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("zone: impossibile leggere la cartella " +
                                   (folders.source / "zone").string() + ": permesso negato"));
    EXPECT_THAT(run.err, HasSubstr("costruzione non riuscita"));
    EXPECT_FALSE(fs::exists(out));
}

// The real steps, counting those that make or write anything.
class CountingSteps : public FileSteps {
public:
    int made = 0;
    bool makeFolder(const fs::path& folder) override {
        ++made;
        return FileSteps::makeFolder(folder);
    }
    void writeFile(const fs::path& file, std::span<const std::uint8_t> bytes) override {
        ++made;
        FileSteps::writeFile(file, bytes);
    }
    void link(const fs::path& from, const fs::path& to) override {
        ++made;
        FileSteps::link(from, to);
    }
};

// What the build into a mount point went wrong in, as the exit status of the
// process that tried it in a mount namespace of its own.
enum MountOutcome { Refused = 0, CannotMount = 2, Built, NotSaid, SomethingMade, FileLost };

// A build into out, the folder mounted being out or, for the streets alone,
// its zone folder; what the refusal must advise.
struct MountCase {
    const char* name;
    BuildScope scope;
    const char* mounted; // relative to out
    const char* advice;
};

MountOutcome buildIntoAMountPoint(const fs::path& source, const fs::path& out, const MountCase& c) {
    const fs::path mounted = out / c.mounted;
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("lumetra-test", mounted.c_str(), "tmpfs", 0, "size=4m") != 0)
        return CannotMount;
    writeBytes(mounted / "mine.txt", "mine");
    CountingSteps steps;
    auto result = build(source, out, steps, c.scope);
    if (result.ok)
        return Built;
    bool said = std::any_of(result.errors.begin(), result.errors.end(), [&](const auto& error) {
        return error.find("punto di montaggio") != std::string::npos &&
               error.find(c.advice) != std::string::npos;
    });
    if (!said)
        return NotSaid;
    if (steps.made > 0 || entries(mounted.parent_path()).size() != 1)
        return SomethingMade;
    return readBytes(mounted / "mine.txt") == "mine" ? Refused : FileLost;
}

// A mount point is refused before anything is copied, with advice that fits
// what is built: the data in a folder inside it; the streets, which the
// program reads through its zone folder, through a link.
TEST(OutputOwners, AMountPointIsRefusedBeforeAnythingIsCopied) {
    const MountCase cases[] = {
        {"whole build", BuildScope::Everything, ".",
         "costruisci i dati in una cartella al suo interno, come "},
        {"streets", BuildScope::Streets, "zone",
         "monta il file system in un'altra cartella e fai di "},
    };
    for (const MountCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir work, source;
        smallSources().write(source.path());
        const auto out = work.path() / "mounted";
        fs::create_directories(out / c.mounted);

        pid_t pid = ::fork();
        if (pid == 0)
            ::_exit(buildIntoAMountPoint(source.path(), out, c));
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        const int outcome = WEXITSTATUS(status);
        if (outcome == CannotMount)
            GTEST_SKIP() << "a filesystem cannot be mounted here";
        EXPECT_EQ(outcome, Refused) << "2 cannot mount, 3 built, 4 not said, 5 something made, "
                                       "6 a file lost";
    }
}

} // namespace
} // namespace lumetra::data::test
