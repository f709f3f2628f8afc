// lumetra-data: builds the program's record files from CSV and checks the
// invariants of a folder of record files.
#include "data/builder.h"
#include "data/checker.h"
#include "data/civici.h"
#include "data/data_counts.h"

#include <iostream>
#include <string_view>

namespace {

// Usage is printed alone for any command line that matches no form, and before Help for --help.
constexpr const char* Usage = "Uso: lumetra-data build [--zone] SORGENTE DESTINAZIONE\n"
                              "     lumetra-data build --frazioni IT.txt SORGENTE DESTINAZIONE\n"
                              "     lumetra-data civici CITTÀ FILE SORGENTE\n"
                              "     lumetra-data check CARTELLA\n"
                              "     lumetra-data --help | --version\n";

constexpr const char* Help =
    "Costruisce i file dei dati di Lumetra dai file CSV e controlla una cartella di\n"
    "file dei dati.\n"
    "\n"
    "  build SORGENTE DESTINAZIONE  legge i file CSV di SORGENTE (localita.csv,\n"
    "                               province.csv, zone/<città>.csv) e scrive i file\n"
    "                               dei dati in DESTINAZIONE; se c'è un errore,\n"
    "                               DESTINAZIONE resta com'era\n"
    "  build --zone SORGENTE DESTINAZIONE\n"
    "                               costruisce solo gli stradari: legge\n"
    "                               SORGENTE/zone/<città>.csv e ricostruisce\n"
    "                               DESTINAZIONE/zone (o la cartella a cui punta),\n"
    "                               senza toccare il resto\n"
    "  build --frazioni IT.txt SORGENTE DESTINAZIONE\n"
    "                               come build, con le frazioni e località dei\n"
    "                               codici postali di GeoNames (IT.txt, da\n"
    "                               https://download.geonames.org/export/zip/IT.zip;\n"
    "                               licenza CC BY 4.0, credito GeoNames)\n"
    "  civici CITTÀ FILE SORGENTE   scrive SORGENTE/zone/<città>.csv, la sorgente\n"
    "                               dello stradario, dal file dei numeri civici di\n"
    "                               Torino o di Bologna; poi build --zone\n"
    "  check CARTELLA               controlla i file dei dati di CARTELLA e segnala\n"
    "                               ogni incoerenza\n"
    "  -h, --help                   mostra questo aiuto ed esce\n"
    "  -v, --version                mostra la versione ed esce\n"
    "\n"
    "I dati del programma si cambiano solo con lumetra-data build, mai copiando file\n"
    "sopra quelli del programma mentre Lumetra è aperto.\n";

// Errors go to standard error before the outcome, notes only on success, and the summary alone
// goes to standard output, so the output can be captured without the messages. Returns 1 on
// failure.
int runBuild(const char* source, const char* output, lumetra::data::BuildScope scope,
             const char* frazioni = "") {
    auto result = lumetra::data::build(source, output, scope, frazioni);
    for (const auto& error : result.errors)
        std::cerr << error << '\n';
    if (!result.ok) {
        std::cerr << "lumetra-data: costruzione non riuscita, " << output << " è rimasta com'era\n";
        return 1;
    }
    for (const auto& note : result.notes)
        std::cerr << "lumetra-data: " << note << '\n';
    std::cout << result.summary << '\n';
    return 0;
}

// Unlike runBuild, notes are printed even when writing the street source fails, and every error as
// well as every note gets the tool's prefix.
int runCivici(const char* city, const char* file, const char* source) {
    auto result = lumetra::data::writeStreetSource(city, file, source);
    for (const auto& error : result.errors)
        std::cerr << "lumetra-data: " << error << '\n';
    for (const auto& note : result.notes)
        std::cerr << "lumetra-data: " << note << '\n';
    if (!result.ok)
        return 1;
    std::cout << result.summary << '\n';
    return 0;
}

// Exit status is 1 when any violation is found, 0 otherwise; the violations and their count go to
// standard error, the clean summary to standard output.
int runCheck(const char* dir) {
    auto report = lumetra::data::checkFolder(dir);
    for (const auto& violation : report.violations)
        std::cerr << violation << '\n';
    if (!report.violations.empty()) {
        std::cerr << report.summary << ": "
                  << lumetra::data::counted(report.violations.size(), "incoerenza", "incoerenze")
                  << '\n';
        return 1;
    }
    std::cout << report.summary << ": nessuna incoerenza\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // With no arguments, command is empty and falls through to the usage message and status 2.
    std::string_view command = argc > 1 ? argv[1] : "";
    if (command == "--help" || command == "-h") {
        std::cout << Usage << '\n' << Help;
        return 0;
    }
    if (command == "--version" || command == "-v") {
        // LUMETRA_VERSION is joined to the adjacent literals at compile time, so the build must
        // define it as a string literal.
        std::cout << "lumetra-data " LUMETRA_VERSION "\n";
        return 0;
    }
    // argv[2] is read only when present; option is a flag for the flagged forms and the source
    // folder for a plain build.
    const std::string_view option = argc > 2 ? argv[2] : "";
    const bool streets = option == "--zone";
    // The --frazioni form needs six arguments: argv[3] is the GeoNames file, and source and
    // destination move to argv[4] and argv[5].
    if (command == "build" && option == "--frazioni" && argc == 6)
        return runBuild(argv[4], argv[5], lumetra::data::BuildScope::Everything, argv[3]);
    if (command == "civici" && argc == 5)
        return runCivici(argv[2], argv[3], argv[4]);
    // A plain build takes argv[2] as the source only when it does not start with "--", so a
    // mistyped flag with four arguments is not taken for a folder and gets the usage message.
    if (command == "build" && !option.starts_with("--") && argc == 4)
        return runBuild(argv[2], argv[3], lumetra::data::BuildScope::Everything);
    // --zone limits the build to the street directories through BuildScope::Streets.
    if (command == "build" && streets && argc == 5)
        return runBuild(argv[3], argv[4], lumetra::data::BuildScope::Streets);
    if (command == "check" && argc == 3)
        return runCheck(argv[2]);
    // Any other shape, including a known command with the wrong number of arguments, prints usage
    // and exits with 2, apart from the 1 of a run that failed.
    std::cerr << Usage;
    return 2;
}
