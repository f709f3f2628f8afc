/*
 * Helpers for tests of the data builds: a temporary folder that removes itself, writing a set of
 * CSV sources into a folder, and reading or altering what a build writes. SourceFixture::write
 * lays out localita.csv, province.csv and a zone folder holding one CSV per city, adding each
 * file's header; smallSources() supplies a small set of such rows. readCsv, readRecords-style byte
 * helpers, patchRecord and snapshot let a test read outputs, overwrite bytes of one fixed-size
 * record, or compare whole folders before and after.
 */
#include "support/fixtures.h"

#include "common/csv_reader.h"
#include "common/csv_writer.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace lumetra::data::test {
namespace fs = std::filesystem;

TempDir::TempDir() {
    // Memory-backed where the system has it: every build flushes the files
    // it writes to the disk, which on a disk takes time the tests need not.
    const fs::path base =
        fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "lumetra-data-test-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place with a unique suffix and creates the folder
    // readable only by its owner.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing when removal fails.
    fs::remove_all(path_, ignored);
}

std::vector<std::string> localitaHeader(const Rows& rows) {
    std::vector<std::string> header{"Loc", "Pv", "Rec", "Cap", "Bil", "Note", "Caps"};
    // Only the first row is checked: seven columns by default, an eighth "Alias" when that row has
    // more than seven fields.
    if (!rows.empty() && rows.front().size() > header.size())
        header.emplace_back("Alias");
    return header;
}

void SourceFixture::write(const fs::path& dir) const {
    writeCsv(dir / "localita.csv", localitaHeader(localita), localita);
    writeCsv(dir / "province.csv", {"Pv", "Nome"}, province);
    // The zone folder is made only when there are street rows to put in it.
    if (!zone.empty())
        fs::create_directories(dir / "zone");
    for (const auto& [base, streets] : zone)
        writeCsv(dir / "zone" / (base + ".csv"), {"Via", "Denom", "Pv", "Cap", "Uff", "Civici"},
                 streets);
}

SourceFixture smallSources() {
    SourceFixture f;
    f.localita = {
        {"ZUMPANO", "CS", "ZUMPANO CENTRO", "87040", "", "", ""},
        {"SAMONE", "TO", "", "10011", "", "", ""},
        {"ROMA", "RM", "", "", "", "CAP DA 00118 A 00199", "00199 00118 00121"},
        {"AGLIE'", "TO", "", "10011", "", "", ""},
        {"NEBBIUNO", "NO", "", "28010", "", "", ""},
        {"SAMONE", "TN", "", "38059", "", "", ""},
        {"NE", "GE", "", "16040", "", "FRAZ. \"CONSCENTI\", VALLE", ""},
        {"BOLZANO", "BZ", "", "39100", "BOZEN", "", ""},
        {"SAN MARINO", "", "", "47890", "", "", ""},
        {"FORLI'", "FC", "", "", "", "CAP DA 47121 A 47122", "47121 47122"},
        {"ABANO TERME", "PD", "", "35031", "", "", ""},
        {"ROMANO D'EZZELINO", "VI", "", "36060", "", "", ""},
    };
    f.province = {{"RM", "Roma"},    {"TO", "Torino"},       {"BZ", "Bolzano/Bozen"},
                  {"CS", "Cosenza"}, {"FC", "Forlì-Cesena"}, {"GE", "Genova"},
                  {"NO", "Novara"},  {"PD", "Padova"},       {"TN", "Trento"},
                  {"VI", "Vicenza"}};
    f.zone["roma"] = {
        {"TIBURTINA", "VIA", "RM", "00159", "ROMA 58", ""},
        {"APPIA NUOVA", "VIA", "RM", "00183", "ROMA 62", "DA 1 A 99"},
        {"NAVONA", "PIAZZA", "RM", "00186", "ROMA 4", "TUTTI"},
        {"CORSO", "VIA DEL", "RM", "00186", "ROMA 4", ""},
        {"ANAGNINA", "VIA", "RM", "00173", "ROMA 54", "DA 1 A 99"},
        {"CASSIA", "VIA", "RM", "00189", "ROMA 39", "PARI"},
        {"FLAMINIA", "VIA", "RM", "00196", "ROMA 47", ""},
        {"APPIA ANTICA", "VIA", "RM", "00179", "ROMA 62", ""},
        {"AURELIA", "VIA", "RM", "00165", "ROMA 46", ""},
    };
    // Milano's streets go in reverse order, "STRADA H" first and "STRADA A" last, with no province
    // office or civic text.
    for (char c : std::string("HGFEDCBA"))
        f.zone["milano"].push_back({std::string("STRADA ") + c, "VIA", "MI", "20121", "", ""});
    return f;
}

Rows readCsv(const fs::path& file) {
    if (!fs::exists(file))
        throw std::runtime_error("cannot read " + file.string());
    std::ifstream in(file, std::ios::binary);
    CsvReader reader(in);
    Rows rows;
    // Only the fields are kept from each row.
    while (auto row = reader.next())
        rows.push_back(std::move(row->fields));
    // Errors are checked after reading, reported as the file, the reader's line and its message.
    if (const auto& error = reader.error())
        throw std::runtime_error(file.string() + ":" + std::to_string(error->line) + ": " +
                                 error->message);
    return rows;
}

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeBytes(const fs::path& file, const std::string& bytes) {
    // Binary and truncating, so the file holds exactly these bytes.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

void patchRecord(const fs::path& file, std::size_t size, std::size_t record, std::size_t offset,
                 std::initializer_list<int> bytes) {
    std::string all = readBytes(file);
    // Records of size 64, record 2, offset 5 start the patch at byte 133; at() throws
    // std::out_of_range past the end, before anything is written back.
    std::size_t at = record * size + offset;
    for (int b : bytes)
        all.at(at++) = static_cast<char>(b);
    writeBytes(file, all);
}

std::map<std::string, std::string> snapshot(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), dir).string()] = readBytes(entry.path());
    return files;
}

} // namespace lumetra::data::test
