/*
 * Builds a city's street source CSV from a Torino or Bologna civic-number file. writeStreetSource
 * matches the city name to a CivicCities entry and opens the file with CivicFile. Each row it
 * reads either goes into a per-street map of codes and civic numbers or is tallied in a LeftOut by
 * the first reason it fails. One CSV row is then produced per street and code, with the ranges
 * from civicRanges, and replaceCsv writes them in place by a rename. The file is written only when
 * the row count is within limits and no error was recorded; notes describe the skipped rows either
 * way.
 */
#include "data/civici.h"

#include "common/cp1252.h"
#include "common/csv_writer.h"
#include "common/data_files.h"
#include "common/file_error.h"
#include "common/postal_capitals.h"
#include "common/records.h"
#include "common/zone_cities.h"
#include "data/civic_file.h"
#include "data/civic_ranges.h"
#include "data/data_counts.h"
#include "data/text_rules.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <unistd.h>

namespace lumetra::data {
namespace {

// The cities whose civic-number files are read, and their province.
struct CivicCity {
    const char* base;
    const char* province;
};
constexpr CivicCity CivicCities[] = {{"torino", "TO"}, {"bologna", "BO"}};

const ZoneCity* zoneCity(const char* base) {
    for (const auto& city : ZoneCities)
        if (std::string_view(city.base) == base)
            return &city;
    return nullptr;
}

// Rows left out for one reason: how many, the first line, and the texts
// that made them so (some of them).
struct LeftOut {
    std::size_t rows = 0;
    int firstLine = 0;
    std::set<std::string> examples;

    // The first add fixes firstLine; at most 5 distinct examples are kept, sorted and without
    // duplicates by the set.
    void add(int line, const std::string& example = {}) {
        if (rows++ == 0)
            firstLine = line;
        if (!example.empty() && examples.size() < 5)
            examples.insert(example);
    }
    // "righe senza C.A.P. lasciate fuori: 2 (…), la prima alla riga 7"
    std::string note(const std::string& what) const {
        std::string text = "righe " + what + " lasciate fuori: " + std::to_string(rows);
        if (!examples.empty()) {
            std::string list;
            for (const auto& example : examples)
                list += (list.empty() ? "" : ", ") + example;
            // rows counts duplicates too, so seven rows sharing one bad code show one example
            // followed by "…".
            text += " (" + list + (rows > examples.size() ? ", …" : "") + ")";
        }
        return text + ", la prima alla riga " + std::to_string(firstLine);
    }
};

// codes also holds the codes of rows without a usable civic number, so such a street still gets a
// row per code, with empty ranges.
struct Street {
    StreetCivics civics;
    std::set<std::string> codes;
};

// A street's name in the postal form, its spaces made single; empty when
// it does not fit a street's field or holds a control character.
std::string streetName(const std::string& text) {
    std::string single;
    for (char c : text) {
        if (c == ' ' && (single.empty() || single.back() == ' '))
            continue;
        single += c;
    }
    while (!single.empty() && single.back() == ' ')
        single.pop_back();
    const auto form = postalCapitals(single);
    if (!form)
        return {};
    const auto stored = utf8ToCp1252(*form);
    // The length limit is in Windows-1252 bytes, the field's stored form, while the returned name
    // stays in UTF-8.
    if (!stored || stored->empty() ||
        stored->size() > static_cast<std::size_t>(TViaRec::ViaField.capacity) ||
        hasControlByte(*stored) || hasLowerCase(*stored))
        return {};
    return *form;
}

// Whether a civic number can be written in a civic text: its suffix in
// Windows-1252, printable.
bool writable(const CivicNumber& civic) {
    // Only the suffix is tested, since the number is digits alone.
    const auto stored = utf8ToCp1252(civic.suffix);
    return stored && !hasControlByte(*stored);
}

// The first word of a street, its kind ("VIA", "CORSO", "PIAZZA"): the
// street's urban designation. Empty for a name of one word.
std::string kindOf(const std::string& street) {
    const auto space = street.find(' ');
    // A first word longer than the Denom field gives no kind, the same as a one-word name.
    if (space == std::string::npos ||
        space > static_cast<std::size_t>(TViaRec::DenomField.capacity))
        return {};
    return street.substr(0, space);
}

// Writes a CSV file beside its place and renames it there, so that the
// place holds the old text or the new one. Throws a FileError.
void replaceCsv(const std::filesystem::path& file, const std::vector<std::string>& header,
                const std::vector<std::vector<std::string>>& rows) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec)
        throw FileError("creare la cartella", file.parent_path(), ec.value());
    auto temporary = file;
    // The temporary file sits in the same directory, so the rename stays within one filesystem;
    // the process id keeps it apart from other runs.
    temporary += ".nuovo-" + std::to_string(getpid());
    errno = 0;
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << csvLine(header) << '\n';
    for (const auto& row : rows)
        out << csvLine(row) << '\n';
    out.close();
    // errno is taken right after close, before rename can change it: a write failure reports that
    // errno, or EIO when it is 0, and a failed rename reports the rename's errno.
    const int error = errno;
    if (!out || std::rename(temporary.c_str(), file.c_str()) != 0) {
        const int why = out ? errno : error;
        std::filesystem::remove(temporary, ec);
        throw out ? FileError("rinominare", temporary, file, why)
                  : FileError("scrivere", temporary, why != 0 ? why : EIO);
    }
}

} // namespace

CiviciResult writeStreetSource(const std::string& cityName, const std::filesystem::path& file,
                               const std::filesystem::path& source) {
    CiviciResult result;
    const auto key = postalCapitals(cityName).value_or(cityName);
    const CivicCity* city = nullptr;
    // There is no break, so when a name matches several cities the last one wins.
    for (const auto& candidate : CivicCities) {
        const ZoneCity* zone = zoneCity(candidate.base);
        if (key == postalCapitals(zone->name).value_or("") ||
            key == postalCapitals(zone->base).value_or(""))
            city = &candidate;
    }
    if (city == nullptr) {
        result.errors.push_back("\"" + cityName +
                                "\": si leggono i file dei numeri civici di Torino e di Bologna");
        return result;
    }
    const ZoneCity& zone = *zoneCity(city->base);
    const std::string label = file.filename().string();
    auto civicFile = CivicFile::open(file, label, result.errors);
    if (!civicFile)
        return result;

    // The city's codes begin as its generic code does.
    const std::string prefix = std::string(zone.cap).substr(0, 3);
    std::map<std::string, Street> streets;
    LeftOut noStreet, noCode, otherCode, badName, badCivic, noNumber;
    std::size_t rows = 0;
    while (auto row = civicFile->next()) {
        ++rows;
        // The checks run in this order, so a row is counted under the first reason it fails only.
        if (row->street.empty()) {
            noStreet.add(row->line);
            continue;
        }
        if (row->code.empty()) {
            noCode.add(row->line);
            continue;
        }
        if (!isPostalCode(row->code) || row->code.compare(0, 3, prefix) != 0 ||
            row->code == zone.cap) {
            otherCode.add(row->line, row->code);
            continue;
        }
        const std::string name = streetName(row->street);
        if (name.empty()) {
            badName.add(row->line, "\"" + row->street + "\"");
            continue;
        }
        // The street is entered before its civic number is parsed, so rows without a usable number
        // still add the street and its code.
        Street& street = streets[name];
        street.codes.insert(row->code);
        const CivicNumber civic = parseCivic(row->civic);
        if (civic.number > 0 && !writable(civic))
            badCivic.add(row->line);
        else if (civic.number > 0)
            street.civics.civics.emplace_back(civic, row->code);
        else
            noNumber.add(row->line, row->civic.empty() ? std::string() : "\"" + row->civic + "\"");
    }
    // A CSV error ends the read early, so nothing is written from a partial file.
    if (civicFile->error()) {
        result.errors.push_back(label + ":" + std::to_string(civicFile->error()->line) +
                                ": CSV: " + civicFile->error()->message);
        return result;
    }

    // One row per street and code, in the order of the streets' names.
    std::vector<std::vector<std::string>> csvRows;
    // Map and set order give rows sorted by name, then by code.
    for (const auto& [name, street] : streets)
        for (const auto& code : street.codes)
            csvRows.push_back(
                {name, kindOf(name), city->province, code, "",
                 civicRanges(street.civics, code,
                             static_cast<std::size_t>(TCivicoRec::TestoField.capacity))});
    const std::string output = "zone/" + std::string(city->base) + ".csv";
    // Too few or too many rows is an error, but the notes below are still gathered before
    // returning without writing.
    if (csvRows.size() <= static_cast<std::size_t>(StreetVisibleRows) ||
        csvRows.size() > static_cast<std::size_t>(MaxRecords)) {
        result.errors.push_back(
            label + ": " + counted(csvRows.size(), "riga", "righe") + " di vie e C.A.P. di " +
            zone.name + ", ne servono più di " + std::to_string(StreetVisibleRows) +
            " e al massimo " + std::to_string(MaxRecords) + ": " + output + " non è stato scritto");
    }
    auto note = [&](const LeftOut& left, const std::string& what) {
        if (left.rows > 0)
            result.notes.push_back(label + ": " + left.note(what));
    };
    note(noStreet, "senza via");
    note(noCode, "senza C.A.P.");
    note(otherCode, "con un C.A.P. che non è di " + std::string(zone.name));
    note(badName, "con un nome di via che non si può scrivere nel campo (40 caratteri "
                  "stampabili di Windows-1252)");
    if (badCivic.rows > 0)
        result.notes.push_back(label +
                               ": righe con un numero civico che non si può scrivere "
                               "(caratteri di controllo o fuori da Windows-1252): " +
                               std::to_string(badCivic.rows) +
                               " (le loro vie ci sono, senza quei numeri), la prima alla riga " +
                               std::to_string(badCivic.firstLine));
    if (noNumber.rows > 0)
        result.notes.push_back(label +
                               ": righe senza numero civico: " + std::to_string(noNumber.rows) +
                               " (le loro vie ci sono, senza quei numeri)");
    // Every error, from the row count or earlier, stops before the output file is touched.
    if (!result.errors.empty())
        return result;
    try {
        replaceCsv(source / output, {"Via", "Denom", "Pv", "Cap", "Uff", "Civici"}, csvRows);
    } catch (const FileError& e) {
        result.errors.emplace_back(e.what());
        return result;
    }
    result.ok = true;
    // The counts in the summary: streets is distinct names, csvRows is name-and-code pairs, and
    // rows is every data row read, including the rows left out.
    result.summary = (source / output).string() +
                     " scritto: " + counted(streets.size(), "via", "vie") + ", " +
                     counted(csvRows.size(), "riga", "righe") + " (una per via e C.A.P.) da " +
                     counted(rows, "riga", "righe") + " di " + label + " (colonne di " +
                     civicFile->shape() + ")";
    return result;
}

} // namespace lumetra::data
