// lumetra-data: builds the program's record files from CSV and checks the
// invariants of a folder of record files.
#include "data/builder.h"
#include "data/checker.h"
#include "data/data_counts.h"

#include <iostream>
#include <string_view>

namespace {

constexpr const char* Usage = "Uso: lumetra-data build [--zone] SORGENTE DESTINAZIONE\n"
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
    "  check CARTELLA               controlla i file dei dati di CARTELLA e segnala\n"
    "                               ogni incoerenza\n"
    "  -h, --help                   mostra questo aiuto ed esce\n"
    "  -v, --version                mostra la versione ed esce\n"
    "\n"
    "I dati del programma si cambiano solo con lumetra-data build, mai copiando file\n"
    "sopra quelli del programma mentre Lumetra è aperto.\n";

int runBuild(const char* source, const char* output, lumetra::data::BuildScope scope) {
    auto result = lumetra::data::build(source, output, scope);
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
    std::string_view command = argc > 1 ? argv[1] : "";
    if (command == "--help" || command == "-h") {
        std::cout << Usage << '\n' << Help;
        return 0;
    }
    if (command == "--version" || command == "-v") {
        std::cout << "lumetra-data " LUMETRA_VERSION "\n";
        return 0;
    }
    const bool streets = argc > 2 && std::string_view(argv[2]) == "--zone";
    if (command == "build" && !streets && argc == 4)
        return runBuild(argv[2], argv[3], lumetra::data::BuildScope::Everything);
    if (command == "build" && streets && argc == 5)
        return runBuild(argv[3], argv[4], lumetra::data::BuildScope::Streets);
    if (command == "check" && argc == 3)
        return runCheck(argv[2]);
    std::cerr << Usage;
    return 2;
}
