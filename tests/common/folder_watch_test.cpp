// The watch of the data folders: a file written over or replaced under its
// name, or its whole folder replaced, is a change of that file from the
// moment it was opened; a name removed, another file, or a folder moved
// away are not (what was opened stays what it was; a zone folder left where
// it was by its parent's replacement is one of them: the program's folder
// tells that its zone name changed). After a replacement the watch follows
// the folder at the path.
#include "common/folder_watch.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>

namespace lumetra::data::test {
namespace {

namespace fs = std::filesystem;

// Two folders as a program folder holds them: its files, and a zone folder
// that is a link to a folder elsewhere.
struct Folders {
    Folders() {
        fs::create_directories(program());
        fs::create_directories(dir.path() / "var" / "zone");
        fs::create_directory_symlink("../var/zone", program() / "zone");
        for (const char* file : {"a.loc", "a.lox", "other"})
            writeBytes(program() / file, "old");
        writeBytes(zone() / "roma.loc", "old");
    }

    fs::path program() const { return dir.path() / "program"; }
    fs::path zone() const { return program() / "zone"; }

    FolderWatch makeWatch() const {
        return FolderWatch(
            {{program().string(), {"a.loc", "a.lox", "zone"}}, {zone().string(), {"roma.loc"}}});
    }

    TempDir dir;
};

TEST(FolderWatch, TellsAFileWrittenOverOrReplacedButNotItsNameRemoved) {
    const struct {
        const char* name;
        std::function<void(const Folders&)> change;
        bool aLoc;    // program/a.loc changed
        bool aLox;    // program/a.lox changed
        bool romaLoc; // zone/roma.loc changed
    } cases[] = {
        {"Nothing", [](const Folders&) {}, false, false, false},
        {"WrittenOverInPlace", [](const Folders& t) { writeBytes(t.program() / "a.loc", "new"); },
         true, false, false},
        {"TimesSetBack",
         [](const Folders& t) {
             const timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
             ASSERT_EQ(::utimensat(AT_FDCWD, (t.program() / "a.lox").c_str(), times, 0), 0);
         },
         false, true, false},
        {"ReplacedByARename",
         [](const Folders& t) {
             writeBytes(t.program() / "a.lox.new", "new");
             fs::rename(t.program() / "a.lox.new", t.program() / "a.lox");
         },
         false, true, false},
        {"RemovedThenMadeAgain",
         [](const Folders& t) {
             fs::remove(t.zone() / "roma.loc");
             writeBytes(t.zone() / "roma.loc", "new");
         },
         false, false, true},
        {"OnlyRemoved", [](const Folders& t) { fs::remove(t.program() / "a.loc"); }, false, false,
         false},
        {"AnotherFileWritten", [](const Folders& t) { writeBytes(t.program() / "other", "new"); },
         false, false, false},
        // The whole folder exchanged for a rebuilt one, as lumetra-data does.
        {"FolderExchanged",
         [](const Folders& t) {
             fs::create_directories(t.dir.path() / "rebuilt");
             ASSERT_EQ(::renameat2(AT_FDCWD, (t.dir.path() / "rebuilt").c_str(), AT_FDCWD,
                                   t.program().c_str(), RENAME_EXCHANGE),
                       0);
         },
         true, true, false},
        // The folder moved away: what was opened in it stays what it was.
        {"FolderMovedAway",
         [](const Folders& t) { fs::rename(t.program(), t.dir.path() / "moved"); }, false, false,
         false},
        {"FolderMovedAwayAndAnotherMadeInItsPlace",
         [](const Folders& t) {
             fs::rename(t.program(), t.dir.path() / "moved");
             fs::create_directories(t.program());
         },
         true, true, false},
        // The zone link pointed at another folder, as a package upgrade may.
        {"ZoneLinkPointedElsewhere",
         [](const Folders& t) {
             fs::create_directories(t.dir.path() / "elsewhere");
             fs::create_directory_symlink("../elsewhere", t.program() / "zone.new");
             fs::rename(t.program() / "zone.new", t.program() / "zone");
         },
         false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Folders folders;
        FolderWatch watch = folders.makeWatch();
        ASSERT_TRUE(watch.watching());
        const FolderWatch::Moment opened = watch.now();
        c.change(folders);
        watch.look();
        EXPECT_EQ(watch.changedSince(opened, 0, "a.loc"), c.aLoc);
        EXPECT_EQ(watch.changedSince(opened, 0, "a.lox"), c.aLox);
        EXPECT_EQ(watch.changedSince(opened, 1, "roma.loc"), c.romaLoc);
        // What happened is older than a moment taken after it.
        const FolderWatch::Moment later = watch.now();
        EXPECT_FALSE(watch.changedSince(later, 0, "a.loc"));
        EXPECT_FALSE(watch.changedSince(later, 1, "roma.loc"));
    }
}

// The zone link pointed elsewhere is a change of the name zone in the
// program's folder; from the next moment the watch follows the folder the
// link now leads to, and no longer the one it led to.
TEST(FolderWatch, FollowsAFolderReplacedOrALinkPointedElsewhere) {
    const Folders folders;
    const fs::path& root = folders.dir.path();
    const fs::path program = folders.program();
    FolderWatch watch = folders.makeWatch();
    FolderWatch::Moment opened = watch.now();
    const fs::path before = root / "var" / "zone";
    const fs::path elsewhere = root / "elsewhere";
    fs::create_directories(elsewhere);
    writeBytes(elsewhere / "roma.loc", "theirs");
    fs::create_directory_symlink("../elsewhere", program / "zone.new");
    fs::rename(program / "zone.new", program / "zone");
    watch.look();
    EXPECT_TRUE(watch.changedSince(opened, 0, "zone"));

    opened = watch.now();
    writeBytes(before / "roma.loc", "the old folder's");
    watch.look();
    EXPECT_FALSE(watch.changedSince(opened, 1, "roma.loc")) << "the folder no longer at the path";
    writeBytes(elsewhere / "roma.loc", "new");
    watch.look();
    EXPECT_TRUE(watch.changedSince(opened, 1, "roma.loc")) << "the folder at the path";

    // A folder exchanged for another: changes in the new one count.
    opened = watch.now();
    fs::create_directories(root / "rebuilt");
    ASSERT_EQ(::renameat2(AT_FDCWD, (root / "rebuilt").c_str(), AT_FDCWD, program.c_str(),
                          RENAME_EXCHANGE),
              0);
    watch.look();
    EXPECT_TRUE(watch.changedSince(opened, 0, "a.loc"));
    opened = watch.now();
    writeBytes(root / "rebuilt" / "a.loc", "in the old folder");
    watch.look();
    EXPECT_FALSE(watch.changedSince(opened, 0, "a.loc"));
    writeBytes(program / "a.loc", "in the new folder");
    watch.look();
    EXPECT_TRUE(watch.changedSince(opened, 0, "a.loc"));
}

} // namespace
} // namespace lumetra::data::test
