// What the command line asks for: only --help and --version (short or long,
// the first one given) stop the program; everything else is left to run it.
#include "app/command_line.h"

#include "support/case_name.h"

#include <gtest/gtest.h>

#include <fstream>

namespace lumetra {
namespace {

struct Case {
    const char* name;
    QStringList arguments; // after the program's name
    CommandLineRequest expected;
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class ReadCommandLine : public ::testing::TestWithParam<Case> {};

TEST_P(ReadCommandLine, FindsTheRequest) {
    const Case& c = GetParam();
    EXPECT_EQ(readCommandLine(QStringList{"lumetra"} + c.arguments), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadCommandLine,
    ::testing::Values(
        Case{"Nothing", {}, CommandLineRequest::Run},
        Case{"LongHelp", {"--help"}, CommandLineRequest::Help},
        Case{"ShortHelp", {"-h"}, CommandLineRequest::Help},
        Case{"LongVersion", {"--version"}, CommandLineRequest::Version},
        Case{"ShortVersion", {"-v"}, CommandLineRequest::Version},
        Case{"FirstOfTwoCounts", {"--version", "--help"}, CommandLineRequest::Version},
        Case{"AfterOtherArguments", {"pippo", "--unknown", "--help"}, CommandLineRequest::Help},
        Case{"OtherArgumentsIgnored", {"pippo", "--unknown", "-x"}, CommandLineRequest::Run},
        // Qt's own options are whole words, not bundles of -h and -v.
        Case{"QtOptionsAreNotBundles",
             {"-reverse", "-platform", "offscreen"},
             CommandLineRequest::Run},
        Case{"QtOptionsBeforeOurs", {"-platform", "xcb", "-v"}, CommandLineRequest::Version},
        Case{"NothingAfterDoubleDash", {"--", "--help"}, CommandLineRequest::Run}),
    test::CaseName());

// The version line gives the date of the bundled data, data/date.txt, in
// Italian words.
TEST(VersionText, GivesTheDateOfTheData) {
    std::ifstream dateFile(LUMETRA_SOURCE_DIR "/data/date.txt");
    int year = 0, month = 0, day = 0;
    char dash1 = 0, dash2 = 0;
    ASSERT_TRUE(dateFile >> year >> dash1 >> month >> dash2 >> day);
    ASSERT_TRUE(month >= 1 && month <= 12);
    const char* months[] = {"gennaio", "febbraio", "marzo",     "aprile",  "maggio",   "giugno",
                            "luglio",  "agosto",   "settembre", "ottobre", "novembre", "dicembre"};
    const QString date = QStringLiteral("%1 %2 %3").arg(day).arg(months[month - 1]).arg(year);
    EXPECT_TRUE(versionText().startsWith("lumetra "));
    EXPECT_TRUE(versionText().endsWith(" (dati al " + date + ")\n")) << versionText().toStdString();
}

} // namespace
} // namespace lumetra
