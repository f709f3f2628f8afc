// lumetra-data: builds the program's record files from CSV and checks the
// invariants of a folder of record files.
#include "data/builder.h"
#include "data/checker.h"

#include <iostream>
#include <string_view>

namespace {

constexpr const char* Usage = "usage: lumetra-data build SOURCE OUTPUT\n"
                              "       lumetra-data check DIR\n"
                              "       lumetra-data --help | --version\n";

constexpr const char* Help =
    "Builds Lumetra's record files from CSV sources and checks a folder of them.\n"
    "\n"
    "  build SOURCE OUTPUT  reads the CSV files of SOURCE (localita.csv, province.csv,\n"
    "                       zone/<city>.csv) and writes the record files into OUTPUT;\n"
    "                       on any error OUTPUT is left as it was\n"
    "  check DIR            checks the record files of DIR and reports every violation\n"
    "  -h, --help           shows this help\n"
    "  -v, --version        shows the version\n";

int runBuild(const char* source, const char* output) {
    auto result = lumetra::data::build(source, output);
    for (const auto& error : result.errors)
        std::cerr << error << '\n';
    if (!result.ok) {
        std::cerr << "lumetra-data: build failed, " << output << " left unchanged\n";
        return 1;
    }
    for (const auto& note : result.notes)
        std::cerr << "lumetra-data: " << note << '\n';
    std::cout << result.summary << '\n';
    return 0;
}

int runCheck(const char* dir) {
    auto report = lumetra::data::checkFolder(dir);
    for (const auto& violation : report.violations)
        std::cerr << violation << '\n';
    if (!report.violations.empty()) {
        std::cerr << report.summary << ": " << report.violations.size() << " violations\n";
        return 1;
    }
    std::cout << report.summary << ": no violations\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string_view command = argc > 1 ? argv[1] : "";
    if (command == "--help" || command == "-h") {
        std::cout << Usage << '\n' << Help;
        return 0;
    }
    if (command == "--version" || command == "-v") {
        std::cout << "lumetra-data " LUMETRA_VERSION "\n";
        return 0;
    }
    if (command == "build" && argc == 4)
        return runBuild(argv[2], argv[3]);
    if (command == "check" && argc == 3)
        return runCheck(argv[2]);
    std::cerr << Usage;
    return 2;
}
