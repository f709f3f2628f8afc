// The lumetra-data executable: exit status and messages.
#include "support/case_name.h"
#include "support/fixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include <sys/stat.h>
#include <sys/wait.h>

namespace lumetra::data::test {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

// Result of one run of the tool: the exit status as the shell reports it, and everything the tool
// wrote to standard output and standard error.
struct Run {
    int status;
    std::string out, err;
};

// Runs lumetra-data, ended after 20 seconds (status 124) should it hang.
Run runTool(const std::string& arguments, const fs::path& dir) {
    // Both streams go to files in the given folder, so each call overwrites the previous run's
    // captures there. The tool's output paths must not use these two names.
    auto out = dir / "stdout", err = dir / "stderr";
    // The command is built as one shell string and nothing in it is quoted. The shell splits
    // `arguments` at spaces, which is how one string carries several arguments, so the paths
    // passed in must not contain spaces or shell metacharacters.
    std::string command = "timeout 20 " + std::string(LUMETRA_TOOLS_DIR) + "/lumetra-data " +
                          arguments + " >" + out.string() + " 2>" + err.string();
    int raw = std::system(command.c_str());
    // `std::system` returns a wait status, which is decoded here. A run ended by a signal gives
    // -1, which never matches an expected status. A hang killed by `timeout` gives 124.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readBytes(out), readBytes(err)};
}

TEST(Cli, BuildAndCheckSucceedWithASummary) {
    TempDir source, work;
    smallSources().write(source.path());
    // This path does not exist yet; the build creates it.
    auto out = work.path() / "lumetra";

    auto built = runTool("build " + source.path().string() + " " + out.string(), work.path());
    EXPECT_EQ(built.status, 0) << built.err;
    EXPECT_EQ(built.out, "File dei dati costruiti in " + out.string() +
                             ": 12 località, 15 voci per C.A.P., 11 voci per provincia, "
                             "10 province, 2 città\n");
    EXPECT_EQ(built.err, "");

    auto checked = runTool("check " + out.string(), work.path());
    EXPECT_EQ(checked.status, 0) << checked.err;
    EXPECT_EQ(checked.out, out.string() +
                               ": 12 località, 15 voci per C.A.P., 11 voci per provincia, "
                               "10 province, 2 città: nessuna incoerenza\n");
    EXPECT_EQ(checked.err, "");
}

TEST(Cli, FailuresExitNonZeroAndPrintEachProblem) {
    TempDir source, work;
    auto sources = smallSources();
    sources.localita[2][3] = "ROMA";
    sources.write(source.path());
    auto out = work.path() / "lumetra";

    auto built = runTool("build " + source.path().string() + " " + out.string(), work.path());
    EXPECT_EQ(built.status, 1);
    EXPECT_THAT(built.err, HasSubstr("localita.csv:4: Cap: \"ROMA\" non è un C.A.P."));
    EXPECT_THAT(built.err, HasSubstr("lumetra-data: costruzione non riuscita, " + out.string() +
                                     " è rimasta com'era\n"));
    EXPECT_EQ(built.out, "");
    // The output did not exist before, so a failed build must not leave even a partial folder
    // behind.
    EXPECT_FALSE(fs::exists(out));

    // An empty folder stands in for a built one. Every data file is then missing, so check reports
    // each one and ends with a count of the inconsistencies.
    fs::create_directory(out);
    auto checked = runTool("check " + out.string(), work.path());
    EXPECT_EQ(checked.status, 1);
    EXPECT_THAT(checked.err, HasSubstr("localita.loc: mancante"));
    EXPECT_THAT(checked.err, ::testing::EndsWith(" incoerenze\n"));
    EXPECT_EQ(checked.out, "");

    // An unknown command is a usage error. Status 2 keeps it apart from status 1, which means bad
    // data.
    auto bogus = runTool("bogus", work.path());
    EXPECT_EQ(bogus.status, 2);
    EXPECT_THAT(bogus.err,
                ::testing::StartsWith("Uso: lumetra-data build [--zone] SORGENTE DESTINAZIONE\n"));
    EXPECT_EQ(bogus.out, "");
}

// build --zone writes the street files alone: a source without locality
// files serves, and only the zone folder changes.
TEST(Cli, BuildZoneWritesTheStreetFilesAlone) {
    TempDir source, work;
    auto out = work.path() / "lumetra";
    smallSources().write(source.path());
    ASSERT_EQ(runTool("build " + source.path().string() + " " + out.string(), work.path()).status,
              0);
    // The zone output and the locality source are both removed. If --zone still succeeds, it read
    // only zone sources. The check afterwards shows that the files from the first build still
    // agree with the rebuilt zone folder.
    fs::remove_all(out / "zone");
    fs::remove(source.path() / "localita.csv");

    auto built =
        runTool("build --zone " + source.path().string() + " " + out.string(), work.path());
    EXPECT_EQ(built.status, 0) << built.err;
    EXPECT_EQ(built.out, "File delle vie costruiti in " + (out / "zone").string() + ": 2 città\n");
    EXPECT_EQ(built.err, "");
    EXPECT_EQ(runTool("check " + out.string(), work.path()).status, 0);

    // Three misuses: no operands, one operand, and a misspelled option. Each must be refused as
    // usage with status 2.
    for (const char* wrong : {"build --zone", "build --zone only-one", "build --zona a b"}) {
        auto refused = runTool(wrong, work.path());
        EXPECT_EQ(refused.status, 2) << wrong;
        EXPECT_THAT(refused.err, ::testing::StartsWith("Uso: ")) << wrong;
    }
}

// A source folder whose zone folder cannot be listed ends the build with
// status 1, never an abort.
TEST(Cli, AZoneFolderThatCannotBeListedEndsTheBuildWithStatusOne) {
    TempDir source, work;
    smallSources().write(source.path());
    fs::remove_all(source.path() / "zone");
    // A relative link named zone that points to "zone" resolves to itself. This makes a link loop,
    // so listing the folder fails instead of finding it empty.
    fs::create_directory_symlink("zone", source.path() / "zone");

    auto built = runTool("build " + source.path().string() + " " + (work.path() / "out").string(),
                         work.path());

    EXPECT_EQ(built.status, 1) << built.err;
    EXPECT_THAT(built.err, HasSubstr("zone: impossibile leggere la cartella"));
}

// build --frazioni adds GeoNames' places and reports them on standard
// output; civici writes a city's street source and reports the rows it left
// out on standard error.
TEST(Cli, FrazioniAndCiviciReportWhatTheyDid) {
    TempDir source, work;
    smallSources().write(source.path());
    const auto places = work.path() / "IT.txt";
    // One GeoNames row with the 12 tab-separated columns: code 00121, province RM. The expected
    // summary is one locality and one postal-code entry more than the plain build, 13 and 16
    // against 12 and 15.
    writeBytes(places, "IT\t00121\tEsquilino\tLazio\t07\tRoma\tRM\t\t\t41.9\t12.5\t\n");
    const auto out = work.path() / "lumetra";
    auto built = runTool("build --frazioni " + places.string() + " " + source.path().string() +
                             " " + out.string(),
                         work.path());
    EXPECT_EQ(built.status, 0) << built.err;
    EXPECT_THAT(built.out, HasSubstr(": 13 località, 16 voci per C.A.P., "));
    EXPECT_THAT(built.out, HasSubstr("\nFrazioni e località aggiunte da GeoNames: 1, con 1 voce "
                                     "per C.A.P., da 1 riga del file:\n"));
    EXPECT_TRUE(fs::exists(out / "frazioni.txt"));
    // A plain build takes the frazioni and their note away.
    ASSERT_EQ(runTool("build " + source.path().string() + " " + out.string(), work.path()).status,
              0);
    // Rebuilding without --frazioni over the same output must remove the note file that the
    // frazioni build left.
    EXPECT_FALSE(fs::exists(out / "frazioni.txt"));

    // A GeoNames file that does not exist is a failure with status 1, not a usage error.
    auto missing = runTool("build --frazioni " + (work.path() / "none.txt").string() + " " +
                               source.path().string() + " " + out.string(),
                           work.path());
    EXPECT_EQ(missing.status, 1);
    EXPECT_THAT(missing.err, HasSubstr("none.txt: impossibile leggere il file"));

    std::string civici = "COD_CIVICO;COMUNE;VIA;CIVICO;CIRCOSCRIZIONE;CAP\n";
    for (int i = 0; i < 8; ++i)
        civici += "1;TORINO;VIA " + std::to_string(i) + ";1;1;10121\n";
    civici += "1;TORINO;VIA 9;1;1;\n";
    writeBytes(work.path() / "civici.csv", civici);
    auto written = runTool("civici Torino " + (work.path() / "civici.csv").string() + " " +
                               (work.path() / "stradari").string(),
                           work.path());
    EXPECT_EQ(written.status, 0) << written.err;
    EXPECT_THAT(written.out, HasSubstr("zone/torino.csv scritto: 8 vie, 8 righe"));
    EXPECT_EQ(written.err, "lumetra-data: civici.csv: righe senza C.A.P. lasciate fuori: 1, la "
                           "prima alla riga 10\n");
    auto refused = runTool("civici Milano " + (work.path() / "civici.csv").string() + " " +
                               (work.path() / "stradari").string(),
                           work.path());
    // The file holds only Torino rows, and asking for Milano ends with status 1.
    EXPECT_EQ(refused.status, 1);
    // Each command lacks an operand: civici has no file or destination, and the frazioni build has
    // no destination.
    for (const char* wrong : {"civici torino", "build --frazioni IT.txt only-one"}) {
        auto usage = runTool(wrong, work.path());
        EXPECT_EQ(usage.status, 2) << wrong;
        EXPECT_THAT(usage.err, ::testing::StartsWith("Uso: ")) << wrong;
    }
}

// A source that cannot be read (a device error, a folder in its place) is
// the usual message naming it with the reason, status 1, never an abort, and
// OUTPUT stays as it was.
TEST(Cli, ASourceThatCannotBeReadEndsTheBuildWithStatusOne) {
    // Each case gives the source file to replace, how to replace it, the command to run, and the
    // first line the tool must print.
    const struct {
        const char* file;
        void (*make)(const fs::path& path);
        const char* command;
        const char* message;
    } cases[] = {
        {"localita.csv", [](const fs::path& path) { fs::create_directory(path); }, "build",
         "localita.csv: impossibile leggere il file: è una cartella\n"},
        {"localita.csv", [](const fs::path& path) { fs::create_symlink("/proc/self/mem", path); },
         "build", "localita.csv: impossibile leggere il file: errore di input/output\n"},
        {"zone/roma.csv", [](const fs::path& path) { fs::create_directory(path); }, "build",
         "zone/roma.csv: impossibile leggere il file: è una cartella\n"},
        {"zone/roma.csv", [](const fs::path& path) { fs::create_directory(path); }, "build --zone",
         "zone/roma.csv: impossibile leggere il file: è una cartella\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.file);
        TempDir source, work;
        smallSources().write(source.path());
        const auto out = work.path() / "out";
        // A good build first, so the output exists and the failing run must be seen to leave it
        // untouched.
        ASSERT_EQ(
            runTool("build " + source.path().string() + " " + out.string(), work.path()).status, 0);
        // The snapshot is taken before the source is broken, so any change made by the failing
        // build shows in the comparison below.
        const auto before = snapshot(out);
        // The file is removed before `make`, because creating a directory or link fails where a
        // file already exists.
        fs::remove(source.path() / c.file);
        c.make(source.path() / c.file);

        auto built =
            runTool(std::string(c.command) + " " + source.path().string() + " " + out.string(),
                    work.path());

        EXPECT_EQ(built.status, 1) << built.err;
        // The whole of standard error is compared: the message naming the file and reason, then
        // the closing line, and nothing else.
        EXPECT_EQ(built.err, c.message + ("lumetra-data: costruzione non riuscita, " +
                                          out.string() + " è rimasta com'era\n"));
        EXPECT_EQ(snapshot(out), before);
    }
}

// `name` identifies the case, `file` is relative to the built folder, `make` puts the non-file
// there, and `what` is the kind of object the tool must name.
struct NotAFile {
    const char* name;
    const char* file;
    void (*make)(const fs::path& path);
    const char* what;
};

// Lets gtest print a case by its name in failure messages.
std::ostream& operator<<(std::ostream& out, const NotAFile& c) {
    return out << c.name;
}

// A FIFO opened for reading blocks until a writer appears. Check must recognise it without opening
// it, or the 20-second timeout turns the run into status 124.
void makeFifo(const fs::path& path) {
    ::mkfifo(path.c_str(), 0644);
}

// Reading /dev/zero never reaches end of file, so the device must also be refused by its type
// rather than read.
const NotAFile NotFiles[] = {
    {"FifoAsLocalities", "localita.loc", makeFifo, "una FIFO"},
    {"FifoAsAnIndex", "locacap.cox", makeFifo, "una FIFO"},
    {"FifoAsAStreetIndex", "zone/roma.lox", makeFifo, "una FIFO"},
    {"FifoAsACivicFile", "zone/roma.civ", makeFifo, "una FIFO"},
    {"FolderAsAnOrdering", "locapv.cod", [](const fs::path& path) { fs::create_directory(path); },
     "una cartella"},
    {"DeviceAsTheProvinces", "cap.pv",
     [](const fs::path& path) { fs::create_symlink("/dev/zero", path); }, "un dispositivo"},
};

class CheckNotAFile : public ::testing::TestWithParam<NotAFile> {};

// Something other than a regular file in place of a data file never holds
// the check up: it is reported as the damaged file.
TEST_P(CheckNotAFile, IsReportedAsTheDamagedFileWithoutWaiting) {
    TempDir source, work;
    smallSources().write(source.path());
    const auto out = work.path() / "out";
    ASSERT_EQ(runTool("build " + source.path().string() + " " + out.string(), work.path()).status,
              0);
    // The built file is replaced after a good build, so this object is the only fault that check
    // can find.
    fs::remove(out / GetParam().file);
    GetParam().make(out / GetParam().file);

    auto checked = runTool("check " + out.string(), work.path());

    EXPECT_EQ(checked.status, 1) << checked.err;
    EXPECT_THAT(checked.err, HasSubstr(std::string(GetParam().file) +
                                       ": non è un file normale ma " + GetParam().what));
}

INSTANTIATE_TEST_SUITE_P(Files, CheckNotAFile, ::testing::ValuesIn(NotFiles),
                         lumetra::test::CaseName());

} // namespace
} // namespace lumetra::data::test
