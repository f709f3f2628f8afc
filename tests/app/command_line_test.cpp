// What the command line asks for: only --help and --version (short or long,
// the first one given) stop the program; everything else is left to run it.
#include "app/command_line.h"

#include "support/case_name.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace lumetra
