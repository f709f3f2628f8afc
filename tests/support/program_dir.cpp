/*
 * Builds the throwaway program folders the tests read. The constructor makes a fresh root under
 * /tmp, writes the rows as CSV files into root/source and runs the data builder into root/program,
 * so the tests see built files and not the CSVs. rebuild writes a second source folder and builds
 * into the same program folder. writeProvinceTable overwrites cap.pv with the rows as given,
 * without the builder's checks. The destructor removes the whole root. The free functions make the
 * row sets the tests build from.
 */
#include "support/program_dir.h"

#include "common/csv_writer.h"
#include "common/records.h"
#include "data/builder.h"
#include "support/fixtures.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <span>
#include <stdexcept>

namespace lumetra::test {
namespace fs = std::filesystem;

ProgramDir::ProgramDir(const Rows& localita, const Rows& province,
                       const std::map<std::string, Rows>& zone, const fs::path& frazioni) {
    // mkdtemp fills in the XXXXXX of this writable array in place, so after the call it holds the
    // path of the folder it made.
    char pattern[] = "/tmp/lumetra-windows-XXXXXX";
    if (!::mkdtemp(pattern))
        throw std::runtime_error("cannot make a temporary folder");
    root_ = pattern;
    dir_ = root_ / "program";
    build(root_ / "source", localita, province, zone, frazioni);
    // The zone folder exists after the build even when no zone rows were given; creating it again
    // when the build already did is harmless.
    fs::create_directories(dir_ / "zone");
}

void ProgramDir::rebuild(const Rows& localita, const Rows& province,
                         const std::map<std::string, Rows>& zone) const {
    // A source folder separate from the constructor's, so the first source stays as it was; build
    // empties it first, so each later rebuild starts clean.
    build(root_ / "source-again", localita, province, zone);
}

void ProgramDir::build(const fs::path& source, const Rows& localita, const Rows& province,
                       const std::map<std::string, Rows>& zone, const fs::path& frazioni) const {
    // Emptying the source first keeps CSVs from an earlier build out of this one.
    fs::remove_all(source);
    fs::create_directories(source / "zone");
    writeCsv(source / "localita.csv", data::test::localitaHeader(localita), localita);
    writeCsv(source / "province.csv", {"Pv", "Nome"}, province);
    for (const auto& [base, streets] : zone)
        writeCsv(source / "zone" / (base + ".csv"), {"Via", "Denom", "Pv", "Cap", "Uff", "Civici"},
                 streets);
    auto result = data::build(source, dir_, data::BuildScope::Everything, frazioni);
    if (!result.ok) {
        std::string all;
        for (const auto& e : result.errors)
            all += e + "\n";
        // Every builder error goes into the exception, one per line, so a failing fixture shows
        // all of them.
        throw std::runtime_error("fixture build failed:\n" + all);
    }
}

ProgramDir::~ProgramDir() {
    // The error_code overload keeps the destructor from throwing when the removal fails.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

void ProgramDir::remove(const std::string& file) const {
    // remove_all takes a file or a whole folder and does nothing when the name is absent.
    fs::remove_all(dir_ / file);
}

void ProgramDir::writeProvinceTable(const Rows& provinces) const {
    // Fixed-size records laid end to end: row i starts at byte i * Size, so the third row starts
    // at 2 * Size. at() throws on a row with fewer than two fields.
    std::vector<std::uint8_t> bytes(provinces.size() * TProvinciaRec::Size);
    for (std::size_t i = 0; i < provinces.size(); ++i)
        TProvinciaRec{provinces[i].at(0), provinces[i].at(1)}.encode(
            std::span(bytes).subspan(i * TProvinciaRec::Size, TProvinciaRec::Size));
    // trunc replaces whatever cap.pv the builder wrote.
    std::ofstream out(dir_ / "cap.pv", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write cap.pv");
}

Rows sampleLocalities() {
    return {
        {"ZUGLIO", "UD", "", "33020", "", "", ""},
        {"ROMA", "RM", "", "", "", "CAP DA 00118 A 00199", "00118 00199"},
        {"ABANO TERME", "PD", "", "35031", "", "", ""},
        {"ABBIATEGRASSO", "MI", "", "20081", "", "FRAZIONE DI PROVA", ""},
        {"ABBADIA LARIANA", "LC", "", "23821", "", "", ""},
        {"ACERRA", "NA", "", "80011", "", "", ""},
        {"ACQUI TERME", "AL", "", "15011", "", "", ""},
        {"RO", "FE", "", "44030", "", "", ""},
        {"BARI", "BA", "", "", "", "CAP DA 70121 A 70123", "70121 70123"},
        {"BARLETTA", "BT", "", "76121", "", "", ""},
        {"BOLZANO", "BZ", "", "39100", "BOZEN", "", ""},
        {"BOLOGNA", "BO", "", "40121", "", "", ""},
        {"CAGLIARI", "CA", "", "09121", "", "", ""},
        {"FORLI'", "FC", "", "47121", "", "", ""},
        {"MILANO", "MI", "", "20121", "", "", ""},
    };
}

Rows sampleProvinces() {
    return {{"UD", "Udine"},    {"RM", "Roma"},         {"PD", "Padova"},      {"MI", "Milano"},
            {"LC", "Lecco"},    {"NA", "Napoli"},       {"AL", "Alessandria"}, {"FE", "Ferrara"},
            {"BA", "Bari"},     {"BT", "Barletta"},     {"BZ", "Bolzano"},     {"BO", "Bologna"},
            {"CA", "Cagliari"}, {"FC", "Forli'-Cesena"}};
}

// Row i has the name L plus three digits and the postal code 10000 + i: i = 12 gives "L012" and
// "10012". Rows 0, 7, 14, ... get the note "NOTA <i>".
Rows numberedLocalities(int n) {
    Rows rows;
    for (int i = 0; i < n; ++i) {
        char name[16];
        char cap[16];
        std::snprintf(name, sizeof name, "L%03d", i);
        std::snprintf(cap, sizeof cap, "%05d", 10000 + i);
        rows.push_back(
            {name, "MI", "", cap, "", i % 7 == 0 ? "NOTA " + std::to_string(i) : "", ""});
    }
    return rows;
}

Rows mixedLocalities(int n) {
    Rows rows = numberedLocalities(n);
    const char* const provinces[] = {"MI", "RM", "UD", "PD"};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        char cap[16];
        // Postal codes run backwards: with n = 5, row 0 gets 10400 and row 4 gets 10000.
        std::snprintf(cap, sizeof cap, "%05zu", 10000 + (rows.size() - 1 - i) * 100);
        rows[i][1] = provinces[i % 4];
        rows[i][3] = cap;
    }
    // Column 6 of the first two rows lists their own code plus one more: with n = 5, row 0 becomes
    // "10400 99900".
    rows[0][6] = rows[0][3] + " 99900";
    rows[1][6] = rows[1][3] + " 99950";
    return rows;
}

// Every street is in RM with postal code 00100; rows 0, 3, 6, ... get the civic text.
Rows numberedStreets(int n) {
    Rows rows;
    for (int i = 0; i < n; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "VIA S%03d", i);
        rows.push_back({name, "VIA", "RM", "00100", "ROMA CENTRO",
                        i % 3 == 0 ? "CIVICI " + std::to_string(i) : ""});
    }
    return rows;
}

} // namespace lumetra::test
