// The switch of a rebuilt folder: OUTPUT is wholly old or wholly new whatever
// step fails, keeps what is not the build's, and the next build clears what
// an interrupted one left beside it.
#include "common/records.h"
#include "data/builder.h"
#include "data/checker.h"
#include "data/file_steps.h"
#include "support/case_name.h"
#include "support/fixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <set>

namespace lumetra::data::test {
namespace {

using ::testing::IsEmpty;
namespace fs = std::filesystem;

// The real steps, one of which (counted from 1) fails before it does
// anything; the exchange may also be one the filesystem cannot do.
class FailingSteps : public FileSteps {
public:
    FailingSteps(int failAt, bool canExchange) : failAt_(failAt), canExchange_(canExchange) {}

    bool makeFolder(const fs::path& folder) override {
        step("makeFolder");
        return FileSteps::makeFolder(folder);
    }
    void writeFile(const fs::path& file, std::span<const std::uint8_t> bytes) override {
        step("writeFile");
        FileSteps::writeFile(file, bytes);
    }
    void sync(const fs::path& path) override {
        step("sync");
        FileSteps::sync(path);
    }
    void setMode(const fs::path& path, fs::perms mode) override {
        step("setMode");
        FileSteps::setMode(path, mode);
    }
    void setOwner(const fs::path& path, uid_t owner, gid_t group) override {
        step("setOwner");
        FileSteps::setOwner(path, owner, group);
    }
    void link(const fs::path& from, const fs::path& to) override {
        step("link");
        FileSteps::link(from, to);
    }
    bool exchange(const fs::path& a, const fs::path& b) override {
        step("exchange");
        return canExchange_ && FileSteps::exchange(a, b);
    }
    void rename(const fs::path& from, const fs::path& to) override {
        step("rename");
        FileSteps::rename(from, to);
    }
    bool renameIfFree(const fs::path& from, const fs::path& to) override {
        step("renameIfFree");
        return FileSteps::renameIfFree(from, to);
    }
    void removeAll(const fs::path& path) override {
        step("removeAll");
        FileSteps::removeAll(path);
    }

    std::string failed; // the step made to fail, empty when the build ran out of steps first

private:
    void step(const char* name) {
        if (++count_ == failAt_) {
            failed = name;
            throw fs::filesystem_error("injected failure",
                                       std::make_error_code(std::errc::io_error));
        }
    }

    int count_ = 0;
    int failAt_;
    bool canExchange_;
};

// The sources of the rebuild: one locality renamed, Roma's civic texts gone
// (so roma.civ is no longer the build's to write) and Milano's streets gone.
SourceFixture changedSources() {
    auto sources = smallSources();
    sources.localita[0][0] = "ZUNGRI";
    for (auto& street : sources.zone["roma"])
        street[5] = "";
    sources.zone.erase("milano");
    return sources;
}

// A program folder as a user has it: built data files and files of the
// program and of the user's own.
void makeProgramFolder(const fs::path& source, const fs::path& out) {
    fs::create_directories(source);
    smallSources().write(source);
    ASSERT_TRUE(build(source, out).ok);
    writeBytes(out / "lumetra", "the program");
    fs::create_directories(out / "mine");
    writeBytes(out / "mine" / "notes.txt", "my notes");
    fs::create_symlink("mine/notes.txt", out / "notes");
    fs::permissions(out / "mine", fs::perms::owner_all);
}

std::vector<std::string> entries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    return names;
}

struct SwitchCase {
    const char* name;
    bool outputExists;
    bool canExchange;
    std::set<std::string> stepsFailed; // every kind of step that the build takes
};

std::ostream& operator<<(std::ostream& out, const SwitchCase& c) {
    return out << c.name;
}

class BuildSwitch : public ::testing::TestWithParam<SwitchCase> {};

// Each step of a rebuild made to fail in turn, with the leftovers of an
// interrupted build lying beside OUTPUT: the build either fails and leaves
// OUTPUT as it was or succeeds with OUTPUT wholly new, and the next build
// leaves nothing beside OUTPUT.
TEST_P(BuildSwitch, AFailureAtAnyStepLeavesOutputWhollyOldOrWhollyNew) {
    const auto& param = GetParam();
    TempDir source, reference;
    changedSources().write(source.path());
    // What a rebuild that succeeds gives.
    const auto refOut = reference.path() / "lumetra";
    if (param.outputExists)
        makeProgramFolder(reference.path() / "source", refOut);
    ASSERT_TRUE(build(source.path(), refOut).ok);
    const auto whollyNew = snapshot(refOut);

    std::set<std::string> failed;
    for (int n = 1;; ++n) {
        TempDir work;
        const auto out = work.path() / "lumetra";
        std::map<std::string, std::string> old;
        if (param.outputExists) {
            makeProgramFolder(work.path() / "source", out);
            fs::remove_all(work.path() / "source");
            old = snapshot(out);
        }
        fs::create_directories(work.path() / ".lumetra.build-Ab12Cd" / "zone");
        if (param.outputExists)
            fs::create_directories(work.path() / ".lumetra.old-Ef34Gh");

        FailingSteps steps(n, param.canExchange);
        auto result = build(source.path(), out, steps);
        if (steps.failed.empty()) {
            ASSERT_TRUE(result.ok) << ::testing::PrintToString(result.errors);
            break;
        }
        failed.insert(steps.failed);
        SCOPED_TRACE("step " + std::to_string(n) + ", " + steps.failed);
        if (result.ok) {
            EXPECT_EQ(snapshot(out), whollyNew);
            EXPECT_THAT(result.notes, ::testing::Not(IsEmpty()));
        } else if (param.outputExists) {
            EXPECT_EQ(snapshot(out), old);
        } else {
            EXPECT_FALSE(fs::exists(out));
        }
        if (fs::exists(out)) {
            EXPECT_THAT(check(out), IsEmpty());
        }

        ASSERT_TRUE(build(source.path(), out).ok);
        EXPECT_EQ(snapshot(out), whollyNew);
        EXPECT_THAT(entries(work.path()), ::testing::ElementsAre("lumetra"));
    }
    EXPECT_EQ(failed, param.stepsFailed);
}

const SwitchCase SwitchCases[] = {
    {"Exchange",
     true,
     true,
     {"removeAll", "makeFolder", "writeFile", "link", "sync", "setMode", "setOwner", "exchange"}},
    {"TwoRenamesWhereTheFilesystemCannotExchange",
     true,
     false,
     {"removeAll", "makeFolder", "writeFile", "link", "sync", "setMode", "setOwner", "exchange",
      "rename"}},
    {"NewFolder", false, true, {"removeAll", "makeFolder", "writeFile", "sync", "rename"}},
};

// The real steps, each one that changes something written down in order.
class RecordingSteps : public FileSteps {
public:
    explicit RecordingSteps(bool canExchange) : canExchange_(canExchange) {}

    struct Step {
        std::string name;
        fs::path path, to;
    };
    std::vector<Step> log;

    bool makeFolder(const fs::path& folder) override {
        log.push_back({"makeFolder", folder, {}});
        return FileSteps::makeFolder(folder);
    }
    void writeFile(const fs::path& file, std::span<const std::uint8_t> bytes) override {
        log.push_back({"writeFile", file, {}});
        FileSteps::writeFile(file, bytes);
    }
    void link(const fs::path& from, const fs::path& to) override {
        log.push_back({"link", to, {}});
        FileSteps::link(from, to);
    }
    void sync(const fs::path& path) override {
        log.push_back({"sync", path, {}});
        FileSteps::sync(path);
    }
    bool exchange(const fs::path& a, const fs::path& b) override {
        if (!canExchange_ || !FileSteps::exchange(a, b))
            return false;
        log.push_back({"exchange", a, b});
        return true;
    }
    void rename(const fs::path& from, const fs::path& to) override {
        log.push_back({"rename", from, to});
        FileSteps::rename(from, to);
    }

private:
    bool canExchange_;
};

// Nothing is switched in that may not be on the disk yet: each file the
// build writes is flushed after it is written and each folder after the last
// name made in it, all before the switch, and the folder holding OUTPUT after
// the switch.
TEST_P(BuildSwitch, FlushesEveryFileAndFolderBeforeTheSwitchAndItsFolderAfter) {
    const auto& param = GetParam();
    TempDir work, source;
    const auto out = work.path() / "lumetra";
    if (param.outputExists)
        makeProgramFolder(work.path() / "source", out);
    changedSources().write(source.path());

    RecordingSteps steps(param.canExchange);
    auto result = build(source.path(), out, steps);
    ASSERT_TRUE(result.ok) << ::testing::PrintToString(result.errors);

    const auto& log = steps.log;
    auto switched = std::find_if(log.begin(), log.end(), [&](const auto& step) {
        return (step.name == "exchange" || step.name == "rename") && step.to == out;
    });
    ASSERT_NE(switched, log.end());
    const fs::path staged = switched->path;
    auto syncedBetween = [&](auto from, auto to, const fs::path& path) {
        return std::any_of(from, to,
                           [&](const auto& s) { return s.name == "sync" && s.path == path; });
    };
    int files = 0, names = 0;
    for (auto step = log.begin(); step != switched; ++step) {
        if (step->name == "sync" || !step->path.string().starts_with(staged.string()))
            continue;
        SCOPED_TRACE(step->name + " " + step->path.string());
        if (step->name == "writeFile") {
            EXPECT_TRUE(syncedBetween(step + 1, switched, step->path));
            ++files;
        }
        if (step->path != staged) {
            EXPECT_TRUE(syncedBetween(step + 1, switched, step->path.parent_path()));
            ++names;
        }
    }
    EXPECT_GE(files, 9);
    EXPECT_GE(names, files);
    EXPECT_TRUE(syncedBetween(switched + 1, log.end(), work.path()));
}

INSTANTIATE_TEST_SUITE_P(Steps, BuildSwitch, ::testing::ValuesIn(SwitchCases),
                         lumetra::test::CaseName());

// The real steps, with a user saving into OUTPUT while the build runs: just
// before the switch and just after it.
class SavingSteps : public FileSteps {
public:
    using Save = std::function<void(const fs::path& out)>;
    SavingSteps(fs::path out, bool canExchange, Save before, Save after)
        : out_(std::move(out)), canExchange_(canExchange), before_(std::move(before)),
          after_(std::move(after)) {}

    bool exchange(const fs::path& a, const fs::path& b) override {
        if (!canExchange_)
            return false;
        before_(out_);
        const bool done = FileSteps::exchange(a, b);
        after_(out_);
        return done;
    }
    // Where the filesystem cannot exchange, OUTPUT is first set aside, then
    // the new folder takes its name.
    void rename(const fs::path& from, const fs::path& to) override {
        if (from == out_)
            before_(out_);
        FileSteps::rename(from, to);
        if (to == out_)
            after_(out_);
    }

private:
    fs::path out_;
    bool canExchange_;
    Save before_, after_;
};

struct LateSave {
    const char* name;
    bool canExchange;
    SavingSteps::Save before, after;
    std::map<std::string, std::string> inOutput; // what OUTPUT then holds, among the rest
    std::map<std::string, std::string> kept;     // what a kept previous folder holds
};

std::ostream& operator<<(std::ostream& out, const LateSave& c) {
    return out << c.name;
}

const SavingSteps::Save Nothing = [](const fs::path&) {};

const LateSave LateSaves[] = {
    {"ANewFile",
     true,
     [](const fs::path& out) { writeBytes(out / "saved.txt", "saved late"); },
     Nothing,
     {{"saved.txt", "saved late"}},
     {}},
    {"ANewFileWhereTheFilesystemCannotExchange",
     false,
     [](const fs::path& out) { writeBytes(out / "saved.txt", "saved late"); },
     Nothing,
     {{"saved.txt", "saved late"}},
     {}},
    {"ANewFolder",
     true,
     [](const fs::path& out) {
         fs::create_directory(out / "letters");
         writeBytes(out / "letters" / "a.txt", "A");
     },
     Nothing,
     {{"letters/a.txt", "A"}},
     {}},
    {"ANewFileInAFolderCarriedOver",
     true,
     [](const fs::path& out) { writeBytes(out / "mine" / "late.txt", "late"); },
     Nothing,
     {{"mine/late.txt", "late"}, {"mine/notes.txt", "my notes"}},
     {}},
    {"ANewerVersionOfAFileCarriedOver",
     true,
     [](const fs::path& out) {
         writeBytes(out / "mine" / "notes.new", "newer notes");
         fs::rename(out / "mine" / "notes.new", out / "mine" / "notes.txt");
     },
     Nothing,
     {{"mine/notes.txt", "newer notes"}},
     {}},
    {"TheSameNameSavedBeforeAndAfterTheSwitch",
     true,
     [](const fs::path& out) { writeBytes(out / "clash.txt", "before"); },
     [](const fs::path& out) { writeBytes(out / "clash.txt", "after"); },
     {{"clash.txt", "after"}},
     {{"clash.txt", "before"}}},
};

class SavedDuringTheBuild : public ::testing::TestWithParam<LateSave> {};

// Nothing saved into OUTPUT while a build runs is lost: what appeared after
// the carry-over moves on into the new OUTPUT, and where its place there is
// taken, the previous folder is kept under a name no later build removes.
TEST_P(SavedDuringTheBuild, GoesOnIntoTheNewOutputOrIsKept) {
    const auto& param = GetParam();
    TempDir work, source;
    const auto out = work.path() / "lumetra";
    makeProgramFolder(work.path() / "source", out);
    changedSources().write(source.path());

    SavingSteps steps(out, param.canExchange, param.before, param.after);
    auto result = build(source.path(), out, steps);

    ASSERT_TRUE(result.ok) << ::testing::PrintToString(result.errors);
    const auto now = snapshot(out);
    for (const auto& [name, bytes] : param.inOutput)
        EXPECT_EQ(now.contains(name) ? now.at(name) : "(missing)", bytes) << name;
    EXPECT_EQ(now.at("lumetra"), "the program");
    EXPECT_EQ(readRecords<TLocalitaRec>(out / "localita.loc").back().Loc, "ZUNGRI");
    EXPECT_THAT(check(out), IsEmpty());

    auto names = entries(work.path());
    std::erase(names, "lumetra");
    std::erase(names, "source");
    if (param.kept.empty()) {
        EXPECT_THAT(names, IsEmpty());
        EXPECT_THAT(result.notes, IsEmpty());
        return;
    }
    ASSERT_THAT(names, ::testing::ElementsAre(::testing::StartsWith(".lumetra.kept-")));
    const auto keptFolder = work.path() / names.front();
    for (const auto& [name, bytes] : param.kept)
        EXPECT_EQ(readBytes(keptFolder / name), bytes) << name;
    EXPECT_THAT(result.notes, ::testing::Contains(::testing::HasSubstr(keptFolder.string())));
    // A later build leaves it alone.
    ASSERT_TRUE(build(source.path(), out).ok);
    for (const auto& [name, bytes] : param.kept)
        EXPECT_EQ(readBytes(keptFolder / name), bytes) << name;
}

INSTANTIATE_TEST_SUITE_P(Saves, SavedDuringTheBuild, ::testing::ValuesIn(LateSaves),
                         lumetra::test::CaseName());

TEST(BuildSwitch, RebuildKeepsWhatIsNotTheBuildsWithItsPermissions) {
    TempDir work, source;
    const auto out = work.path() / "lumetra";
    makeProgramFolder(source.path(), out);
    const auto milano = readBytes(out / "zone" / "milano.loc");
    fs::permissions(out, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);

    fs::remove(source.path() / "zone" / "milano.csv");
    changedSources().write(source.path());
    auto result = build(source.path(), out);

    ASSERT_TRUE(result.ok) << ::testing::PrintToString(result.errors);
    EXPECT_THAT(result.notes, IsEmpty());
    EXPECT_EQ(readRecords<TLocalitaRec>(out / "localita.loc").back().Loc, "ZUNGRI");
    // Roma no longer has civic texts: its civic file goes. Milano has no
    // source: its files stay as they were.
    EXPECT_FALSE(fs::exists(out / "zone" / "roma.civ"));
    EXPECT_EQ(readBytes(out / "zone" / "milano.loc"), milano);
    EXPECT_EQ(readBytes(out / "lumetra"), "the program");
    EXPECT_EQ(readBytes(out / "notes"), "my notes");
    EXPECT_TRUE(fs::is_symlink(out / "notes"));
    EXPECT_EQ(fs::status(out / "mine").permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(out).permissions(),
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    EXPECT_THAT(check(out), IsEmpty());
    EXPECT_THAT(entries(work.path()), ::testing::ElementsAre("lumetra"));
}

TEST(BuildSwitch, ANewFolderTakesThePermissionsOfTheUmask) {
    const std::pair<mode_t, fs::perms> cases[] = {
        {022, fs::perms(0755)}, {077, fs::perms(0700)}, {002, fs::perms(0775)}};
    for (const auto& [mask, folder] : cases) {
        TempDir work, source;
        smallSources().write(source.path());
        const auto out = work.path() / "lumetra";
        const mode_t previous = ::umask(mask);
        auto result = build(source.path(), out);
        ::umask(previous);
        ASSERT_TRUE(result.ok) << ::testing::PrintToString(result.errors);
        EXPECT_EQ(fs::status(out).permissions(), folder) << mask;
        EXPECT_EQ(fs::status(out / "zone").permissions(), folder) << mask;
        EXPECT_EQ(fs::status(out / "localita.loc").permissions(), folder & fs::perms(0666)) << mask;
    }
}

// A build killed between the two renames of a filesystem that cannot
// exchange folders left OUTPUT missing, the previous folder set aside and the
// new one staged: the next build puts the previous folder back before it
// builds, and clears the rest, touching nothing else beside OUTPUT.
TEST(BuildSwitch, TheNextBuildPutsBackAFolderSetAsideAndClearsTheRest) {
    TempDir work, source;
    const auto out = work.path() / "lumetra";
    makeProgramFolder(source.path(), out);
    fs::rename(out, work.path() / ".lumetra.old-Qw12Er");
    fs::create_directories(work.path() / ".lumetra.build-Zx34Cv" / "zone");
    fs::create_directories(work.path() / ".lumetra.old-Ty56Ui");
    writeBytes(work.path() / ".lumetra.build-notes", "not a leftover");
    writeBytes(work.path() / ".other.build-Zx34Cv", "not this folder's");

    changedSources().write(source.path());
    auto result = build(source.path(), out);

    ASSERT_TRUE(result.ok) << ::testing::PrintToString(result.errors);
    EXPECT_EQ(readBytes(out / "lumetra"), "the program");
    EXPECT_EQ(readRecords<TLocalitaRec>(out / "localita.loc").back().Loc, "ZUNGRI");
    EXPECT_THAT(check(out), IsEmpty());
    EXPECT_THAT(
        entries(work.path()),
        ::testing::UnorderedElementsAre("lumetra", ".lumetra.build-notes", ".other.build-Zx34Cv"));
}

TEST(BuildSwitch, AFileInPlaceOfTheFolderIsRefusedAndKept) {
    TempDir work, source;
    smallSources().write(source.path());
    writeBytes(work.path() / "lumetra", "a file");

    auto result = build(source.path(), work.path() / "lumetra");

    EXPECT_FALSE(result.ok);
    EXPECT_THAT(result.errors, ::testing::Contains(::testing::HasSubstr("non è una cartella")));
    EXPECT_EQ(readBytes(work.path() / "lumetra"), "a file");
    EXPECT_THAT(entries(work.path()), ::testing::ElementsAre("lumetra"));
}

} // namespace
} // namespace lumetra::data::test
