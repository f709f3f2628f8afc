// The lumetra-data executable: exit status and messages.
#include "support/fixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include <sys/wait.h>

namespace lumetra::data::test {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

struct Run {
    int status;
    std::string out, err;
};

Run runTool(const std::string& arguments, const fs::path& dir) {
    auto out = dir / "stdout", err = dir / "stderr";
    std::string command = std::string(LUMETRA_TOOLS_DIR) + "/lumetra-data " + arguments + " >" +
                          out.string() + " 2>" + err.string();
    int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readBytes(out), readBytes(err)};
}

TEST(Cli, BuildAndCheckSucceedWithASummary) {
    TempDir source, work;
    smallSources().write(source.path());
    auto out = work.path() / "lumetra";

    auto built = runTool("build " + source.path().string() + " " + out.string(), work.path());
    EXPECT_EQ(built.status, 0) << built.err;
    EXPECT_THAT(built.out, HasSubstr("12 località"));

    auto checked = runTool("check " + out.string(), work.path());
    EXPECT_EQ(checked.status, 0) << checked.err;
    EXPECT_THAT(checked.out, HasSubstr("nessuna incoerenza"));
}

TEST(Cli, FailuresExitNonZeroAndPrintEachProblem) {
    TempDir source, work;
    auto sources = smallSources();
    sources.localita[2][3] = "ROMA";
    sources.write(source.path());
    auto out = work.path() / "lumetra";

    auto built = runTool("build " + source.path().string() + " " + out.string(), work.path());
    EXPECT_NE(built.status, 0);
    EXPECT_THAT(built.err, HasSubstr("localita.csv:4: Cap: \"ROMA\" non è un C.A.P."));
    EXPECT_FALSE(fs::exists(out));

    fs::create_directory(out);
    auto checked = runTool("check " + out.string(), work.path());
    EXPECT_NE(checked.status, 0);
    EXPECT_THAT(checked.err, HasSubstr("localita.loc: mancante"));

    EXPECT_EQ(runTool("bogus", work.path()).status, 2);
}

} // namespace
} // namespace lumetra::data::test
