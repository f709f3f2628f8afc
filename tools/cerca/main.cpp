// lumetra-cerca: the locality search of Lumetra's main window from the command
// line, and the check of an address list's postal codes.
#include "cerca/address_list.h"
#include "cerca/data_folder.h"
#include "cerca/lookup.h"
#include "cerca/standard_output.h"
#include "common/cp1252.h"
#include "common/io_error.h"
#include "common/record_file.h"
#include "common/records.h"

#include <algorithm>
#include <iostream>
#include <optional>
#include <string_view>

namespace {

using namespace lumetra;
using namespace lumetra::cerca;

// main prints this after every UsageError; on --help it is printed before Help.
constexpr const char* Usage =
    "Uso: lumetra-cerca [--cap] [--provincia] [--json] [--dati CARTELLA] TESTO\n"
    "     lumetra-cerca --verifica FILE.csv [--dati CARTELLA]\n"
    "     lumetra-cerca --help | --version\n";

// The exit statuses listed here match the code: run returns 0 or 1, and main returns 2 for any
// caught exception.
constexpr const char* Help =
    "Cerca le località di Lumetra come la finestra principale, e controlla i C.A.P.\n"
    "di un elenco di indirizzi.\n"
    "\n"
    "  TESTO                 stampa ogni località il cui nome comincia con TESTO\n"
    "                        (scritto come lo scrive la casella di ricerca), una\n"
    "                        per riga: nome, provincia, C.A.P., secondo nome, note,\n"
    "                        separati da tabulazioni\n"
    "  --cap                 cerca per C.A.P.\n"
    "  --provincia           cerca per provincia (sigla)\n"
    "  --json                una riga JSON per località\n"
    "  --verifica FILE.csv   controlla comune, provincia e C.A.P. di ogni riga di\n"
    "                        FILE.csv e la riscrive con le colonne esito, cap_validi\n"
    "                        e nota; il file non viene cambiato (- per lo standard\n"
    "                        input)\n"
    "  --dati CARTELLA       legge i file dei dati di CARTELLA invece di quelli del\n"
    "                        programma\n"
    "  -h, --help            mostra questo aiuto ed esce\n"
    "  -v, --version         mostra la versione ed esce\n"
    "\n"
    "Stato d'uscita: 0 se ha trovato qualcosa (con --verifica: se ogni riga è ok),\n"
    "1 se non ha trovato nulla (con --verifica: se una riga non è ok), 2 per un\n"
    "errore negli argomenti, nei dati o nel file.\n"
    "\n"
    "Esempi:\n"
    "  lumetra-cerca forlì\n"
    "  lumetra-cerca --cap 0012\n"
    "  lumetra-cerca --verifica indirizzi.csv > controllati.csv\n";

// An option that was not given stays empty. An empty mode is taken as LocalityMode by run, and an
// empty folder means programFolder().
struct Arguments {
    std::optional<ModeId> mode;
    bool json = false;
    std::optional<std::string> folder;
    std::optional<std::string> list; // --verifica
    std::optional<std::string> text;
};

// Thrown only by readArguments. main prints the message followed by Usage and exits with 2.
struct UsageError {
    std::string message;
};

// Scans argv from index 1. --help and --version are not recognised here, so anywhere but first
// they are unknown options.
Arguments readArguments(int argc, char** argv) {
    Arguments arguments;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // This consumes the next argument and advances i so the loop skips it. That argument is
        // taken even if it starts with a dash, so "--verifica -" gets "-".
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                throw UsageError{std::string(argument) + " vuole un argomento"};
            return argv[++i];
        };
        // Repeating the same mode, such as --cap --cap, is accepted; giving both modes is an
        // error.
        auto setMode = [&](ModeId mode) {
            if (arguments.mode && *arguments.mode != mode)
                throw UsageError{"--cap e --provincia non vanno insieme"};
            arguments.mode = mode;
        };
        // After "--" every argument is text, so "lumetra-cerca -- -x" searches for "-x".
        if (options && argument == "--") {
            options = false;
        } else if (options && argument == "--cap") {
            setMode(CapMode);
        } else if (options && argument == "--provincia") {
            setMode(ProvinceMode);
        } else if (options && argument == "--json") {
            arguments.json = true;
        } else if (options && argument == "--dati") {
            arguments.folder = value();
        } else if (options && argument == "--verifica") {
            arguments.list = value();
        } else if (options && argument.starts_with('-') && argument.size() > 1) {
            throw UsageError{"opzione sconosciuta: " + std::string(argument)};
        } else if (arguments.text) {
            throw UsageError{"un solo TESTO alla volta"};
        } else {
            arguments.text = argument;
        }
    }
    // --dati is the only option that goes with --verifica.
    if (arguments.list && (arguments.text || arguments.mode || arguments.json))
        throw UsageError{"--verifica non va con TESTO, --cap, --provincia o --json"};
    if (!arguments.list && !arguments.text)
        throw UsageError{"manca il TESTO da cercare"};
    return arguments;
}

// The province table of cap.pv (code, name), empty without one.
std::vector<std::pair<std::string, std::string>> provinceTable(const std::string& folder) {
    std::vector<std::pair<std::string, std::string>> provinces;
    RecordFile file;
    // Without a readable cap.pv the table is empty and no error is raised.
    if (!file.open(folder + "/cap.pv", TProvinciaRec::Size))
        return provinces;
    while (!file.eof()) {
        const TProvinciaRec province = TProvinciaRec::decode(file.read());
        // Both fields are stored in CP-1252 in the file and converted to UTF-8 here.
        provinces.emplace_back(cp1252ToUtf8(province.Pv), cp1252ToUtf8(province.Nome));
    }
    return provinces;
}

int verify(const std::string& folder, const std::string& list, StandardOutput& output) {
    const LocalityDirectory localities(folder);
    const AddressCheck check(localities, provinceTable(folder));
    // The checked rows go to standard output.
    const ListSummary summary = checkAddressList(list, check, output.stream());
    // Rows that were not all written were not checked: no summary of them.
    output.finish();
    // If finish throws because output failed, this summary is never printed and main exits with 2.
    std::cerr << "lumetra-cerca: " << listName(list) << ": " << summary.text() << '\n';
    // Exits with 0 only when the summary says every row is ok, otherwise 1.
    return summary.allOk() ? 0 : 1;
}

// A message of the program, its line breaks (single carriage returns) as
// spaces.
std::string oneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\r', ' ');
    return text;
}

int run(int argc, char** argv, StandardOutput& output) {
    // Help and version are checked before parsing, and only as the first argument, so "--help foo"
    // still prints the help.
    const std::string_view first = argc > 1 ? argv[1] : "";
    if (first == "--help" || first == "-h") {
        output.stream() << Usage << '\n' << Help;
        output.finish();
        return 0;
    }
    if (first == "--version" || first == "-v") {
        // LUMETRA_VERSION has to expand to a string literal, because it is joined to the literals
        // around it.
        output.stream() << "lumetra-cerca " LUMETRA_VERSION "\n";
        output.finish();
        return 0;
    }
    const Arguments arguments = readArguments(argc, argv);
    const std::string folder = arguments.folder.value_or(programFolder());
    if (arguments.list)
        return verify(folder, *arguments.list, output);
    const LookupRequest request{folder, arguments.mode.value_or(LocalityMode), *arguments.text,
                                arguments.json};
    // Results go to standard output and messages to standard error. finish comes before the exit
    // status, so a failed write becomes exit 2 instead of 0 or 1.
    const int found = lookUp(request, output.stream(), std::cerr);
    output.finish();
    return found > 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    // output is built outside the try, so its destructor runs after a catch block has printed. By
    // then finish has usually already run, so the destructor does nothing.
    StandardOutput output;
    try {
        return run(argc, argv, output);
    } catch (const UsageError& error) {
        std::cerr << "lumetra-cerca: " << error.message << '\n' << Usage;
    } catch (const IoError& error) {
        std::cerr << "lumetra-cerca: " << oneLine(error.what()) << '\n';
    } catch (const std::exception& error) {
        std::cerr << "lumetra-cerca: " << error.what() << '\n';
    }
    // This is reached only when an exception was caught.
    return 2;
}
