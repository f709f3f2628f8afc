#include "data/sources.h"

#include "common/cp1252.h"
#include "common/postal_capitals.h"
#include "common/zone_cities.h"
#include "data/csv_reader.h"
#include "data/data_files.h"
#include "data/text_rules.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <sstream>

namespace lumetra::data {
namespace {

// Search: a name that a search finds; Name: another name. Both are taken in
// the postal capital form the search boxes write (common/postal_capitals.h).
enum class Rule { Text, Search, Name, PostalCode, ProvinceCode, PostalCodeList };

struct Column {
    const char* name;
    int capacity; // in Windows-1252 bytes; 0 when the column is not stored as one field
    Rule rule;
    bool optional = false; // a last column a file may leave out: its fields are then empty
};

constexpr Column LocalitaColumns[] = {
    {"Loc", TLocalitaRec::LocField.capacity, Rule::Search},
    {"Pv", TLocalitaRec::PvField.capacity, Rule::ProvinceCode},
    {"Rec", TLocalitaRec::RecField.capacity, Rule::Text},
    {"Cap", TLocalitaRec::CapField.capacity, Rule::PostalCode},
    {"Bil", TLocalitaRec::BilField.capacity, Rule::Name},
    {"Note", TLocalitaRec::NoteField.capacity, Rule::Text},
    {"Caps", 0, Rule::PostalCodeList},
    {"Alias", TLocalitaRec::LocField.capacity, Rule::Name, true},
};

constexpr Column ProvinceColumns[] = {
    {"Pv", TProvinciaRec::PvField.capacity, Rule::ProvinceCode},
    {"Nome", TProvinciaRec::NomeField.capacity, Rule::Text},
};

constexpr Column StreetColumns[] = {
    {"Via", TViaRec::ViaField.capacity, Rule::Search},
    {"Denom", TViaRec::DenomField.capacity, Rule::Text},
    {"Pv", TViaRec::PvField.capacity, Rule::ProvinceCode},
    {"Cap", TViaRec::CapField.capacity, Rule::PostalCode},
    {"Uff", TViaRec::UffField.capacity, Rule::Text},
    {"Civici", TCivicoRec::TestoField.capacity, Rule::Text},
};

// A data row with its fields converted to Windows-1252.
struct SourceRow {
    int line;
    std::vector<std::string> fields;
};

struct SourceTable {
    std::vector<SourceRow> rows;
    int endLine = 1;

    // The line of data row n (0-based), or the line after the last row.
    int lineOf(std::size_t n) const { return n < rows.size() ? rows[n].line : endLine; }
};

std::string inQuotes(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

std::vector<std::string> splitCodes(std::string_view list) {
    std::vector<std::string> codes;
    std::size_t start = 0;
    for (;;) {
        auto end = list.find(' ', start);
        codes.emplace_back(list.substr(start, end - start));
        if (end == std::string_view::npos)
            return codes;
        start = end + 1;
    }
}

// Collects the problems of one source file.
class SourceFile {
public:
    SourceFile(std::string label, std::vector<std::string>& errors)
        : label_(std::move(label)), errors_(errors) {}

    const std::string& label() const { return label_; }

    void error(int line, std::string_view field, const std::string& what) {
        errors_.push_back(label_ + ":" + std::to_string(line) + ": " + std::string(field) + ": " +
                          what);
    }

    // The rows of the file, or nothing when it cannot be read, its syntax is
    // broken or its header is wrong.
    std::optional<SourceTable> read(const std::filesystem::path& path,
                                    std::span<const Column> columns) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            errors_.push_back(label_ + ": cannot read the file");
            return std::nullopt;
        }
        std::ostringstream text;
        text << in.rdbuf();
        CsvTable csv = parseCsv(text.str());
        if (csv.error) {
            error(csv.error->line, "CSV", csv.error->message);
            return std::nullopt;
        }
        // A header without its optional last columns leaves them out of every row.
        auto present = columns.size();
        while (present > 0 && columns[present - 1].optional && !csv.rows.empty() &&
               csv.rows.front().fields.size() < present)
            --present;
        std::vector<std::string> header;
        for (const auto& column : columns.first(present))
            header.emplace_back(column.name);
        if (csv.rows.empty() || csv.rows.front().fields != header) {
            std::string expected;
            for (std::size_t i = 0; i < columns.size(); ++i)
                expected += std::string(columns[i].optional ? "[" : "") + (i > 0 ? "," : "") +
                            columns[i].name + (columns[i].optional ? "]" : "");
            error(1, "header", "expected " + inQuotes(expected));
            return std::nullopt;
        }
        SourceTable table{{}, csv.endLine};
        for (auto row = std::next(csv.rows.begin()); row != csv.rows.end(); ++row) {
            table.rows.push_back(convertRow(*row, columns.first(present)));
            table.rows.back().fields.resize(columns.size());
        }
        return table;
    }

    // Reports when a count of entries is not above `above` or exceeds the
    // record-number limit; `line` is where the offending entry lies.
    void checkCount(std::size_t count, std::size_t above, int line, std::string_view field,
                    const std::string& what) {
        if (count <= above)
            error(line, field,
                  std::to_string(count) + " " + what + ", more than " + std::to_string(above) +
                      " are needed");
        else if (count > static_cast<std::size_t>(MaxRecords))
            error(line, field,
                  std::to_string(count) + " " + what + ", at most " + std::to_string(MaxRecords) +
                      " fit");
    }

private:
    SourceRow convertRow(const CsvRow& row, std::span<const Column> columns) {
        SourceRow converted{row.line, std::vector<std::string>(columns.size())};
        if (row.fields.size() != columns.size()) {
            error(row.line, "columns",
                  std::to_string(row.fields.size()) + " fields, " + std::to_string(columns.size()) +
                      " expected");
            return converted;
        }
        for (std::size_t i = 0; i < columns.size(); ++i)
            converted.fields[i] = convertField(row.line, row.fields[i], columns[i]);
        return converted;
    }

    std::string convertField(int line, std::string_view utf8, const Column& column) {
        std::optional<std::string> form;
        if (column.rule == Rule::Search || column.rule == Rule::Name)
            form = postalCapitals(utf8);
        const std::string_view stored = form ? std::string_view(*form) : utf8;
        auto encoded = utf8ToCp1252(stored);
        if (!encoded) {
            error(line, column.name, unencodable(stored));
            return {};
        }
        const std::string& text = *encoded;
        if (auto forbidden = forbiddenCharacter(text)) {
            error(line, column.name, *forbidden);
            return text;
        }
        if (column.capacity > 0 && text.size() > static_cast<std::size_t>(column.capacity))
            error(line, column.name,
                  std::to_string(text.size()) + " characters, at most " +
                      std::to_string(column.capacity) + " fit");
        switch (column.rule) {
        case Rule::Text:
        case Rule::Name:
            break;
        case Rule::Search:
            if (text.empty())
                error(line, column.name, "empty; every entry needs a name to be found by");
            else if (hasLowerCase(text))
                error(line, column.name,
                      inQuotes(utf8) + " holds lower-case letters; search fields are in capitals");
            break;
        case Rule::PostalCode:
            if (!text.empty() && !isPostalCode(text))
                error(line, column.name, inQuotes(utf8) + " is not a postal code of five digits");
            break;
        case Rule::ProvinceCode:
            if (!text.empty() && !isProvinceCode(text))
                error(line, column.name,
                      inQuotes(utf8) + " is not a province code of two capitals");
            break;
        case Rule::PostalCodeList:
            checkCodeList(line, column.name, text);
            break;
        }
        return text;
    }

    void checkCodeList(int line, const char* field, std::string_view list) {
        if (list.empty())
            return;
        std::set<std::string> seen;
        for (const auto& code : splitCodes(list)) {
            if (!isPostalCode(code))
                error(line, field,
                      inQuotes(code) + " is not a postal code of five digits (codes are separated "
                                       "by single spaces)");
            else if (!seen.insert(code).second)
                error(line, field, inQuotes(code) + " is listed twice");
        }
    }

    // Names the first sequence of a text that is not UTF-8, or its first
    // character that Windows-1252 cannot hold.
    static std::string unencodable(std::string_view utf8) {
        for (std::size_t i = 0; i < utf8.size();) {
            auto character = firstUtf8Char(utf8.substr(i));
            if (!character)
                return "not valid UTF-8 at byte " + std::to_string(i + 1);
            if (!cp1252Byte(character->code))
                return inQuotes(utf8) + ": " + inQuotes(utf8.substr(i, character->length)) +
                       " cannot be written in Windows-1252";
            i += character->length;
        }
        return inQuotes(utf8) + " cannot be written in Windows-1252";
    }

    // Names the first character that no field may hold: a record holds one
    // line of text, and the program's texts end at a NUL.
    static std::optional<std::string> forbiddenCharacter(std::string_view text) {
        auto at = text.find_first_of(std::string_view("\0\t\r\n", 4));
        if (at == std::string_view::npos)
            return std::nullopt;
        const char* what = text[at] == '\0'   ? "a NUL character"
                           : text[at] == '\t' ? "a tab"
                                              : "a line break";
        return "holds " + std::string(what) + " at character " + std::to_string(at + 1) +
               "; a field is one line of text";
    }

    std::string label_;
    std::vector<std::string>& errors_;
};

// The province codes of province.csv, by the line that lists each.
using ProvinceLines = std::map<std::string, int>;

void readLocalities(const std::filesystem::path& source, Sources& sources,
                    std::vector<std::string>& errors, const ProvinceLines& provinces) {
    SourceFile file("localita.csv", errors);
    auto table = file.read(source / "localita.csv", LocalitaColumns);
    if (!table)
        return;
    std::size_t capEntries = 0;
    std::size_t pvEntries = 0;
    std::set<std::pair<std::string, std::string>> named; // Loc and Pv of the localities
    for (auto& row : table->rows) {
        auto& f = row.fields;
        if (!provinces.empty() && !f[1].empty() && !provinces.contains(f[1]))
            file.error(row.line, "Pv", inQuotes(f[1]) + " is not in province.csv");
        Locality locality{{f[0], f[1], f[2], f[3], f[4], f[5]}, {}, !f[7].empty()};
        if (locality.alias) {
            if (!f[6].empty())
                file.error(row.line, "Caps", "must be empty: an alias is found by its name only");
        } else {
            if (!f[6].empty())
                locality.caps = splitCodes(f[6]);
            else if (!f[3].empty())
                locality.caps = {f[3]};
            pvEntries += locality.rec.Pv.empty() ? 0 : 1;
            named.emplace(f[0], f[1]);
        }
        capEntries += locality.caps.size();
        sources.localities.push_back(std::move(locality));
    }
    for (const auto& row : table->rows) {
        const auto& f = row.fields;
        if (!f[7].empty() && !named.contains({f[7], f[1]}))
            file.error(row.line, "Alias",
                       inQuotes(f[7]) + " is not the name of a locality of the same province");
    }
    file.checkCount(table->rows.size(), LocalityVisibleRows, table->lineOf(MaxRecords), "rows",
                    "localities");
    file.checkCount(capEntries, LocalityVisibleRows, table->endLine, "Caps",
                    "postal-code entries (one per code of each locality)");
    file.checkCount(pvEntries, LocalityVisibleRows, table->endLine, "Pv",
                    "localities with a province code");
}

ProvinceLines readProvinces(const std::filesystem::path& source, Sources& sources,
                            std::vector<std::string>& errors) {
    SourceFile file("province.csv", errors);
    auto table = file.read(source / "province.csv", ProvinceColumns);
    if (!table)
        return {};
    ProvinceLines lines;
    for (auto& row : table->rows) {
        const auto& pv = row.fields[0];
        auto [first, added] = lines.try_emplace(pv, row.line);
        if (!added && !pv.empty())
            file.error(row.line, "Pv",
                       inQuotes(pv) + " is listed twice (first on line " +
                           std::to_string(first->second) + ")");
        sources.provinces.push_back({pv, row.fields[1]});
    }
    file.checkCount(table->rows.size(), 0, table->lineOf(MaxRecords), "rows", "provinces");
    return lines;
}

void readCity(const std::filesystem::path& csv, const std::string& base, Sources& sources,
              std::vector<std::string>& errors) {
    SourceFile file("zone/" + base + ".csv", errors);
    auto table = file.read(csv, StreetColumns);
    if (!table)
        return;
    City city{base, {}};
    for (auto& row : table->rows) {
        auto& f = row.fields;
        city.streets.push_back({{f[0], f[1], f[2], f[3], f[4], 0}, f[5]});
    }
    file.checkCount(table->rows.size(), StreetVisibleRows, table->lineOf(MaxRecords), "rows",
                    "streets");
    sources.cities.push_back(std::move(city));
}

void readCities(const std::filesystem::path& source, Sources& sources,
                std::vector<std::string>& errors) {
    const auto zone = source / "zone";
    for (const auto& city : ZoneCities) {
        auto csv = zone / (std::string(city.base) + ".csv");
        if (std::filesystem::exists(csv))
            readCity(csv, city.base, sources, errors);
    }
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(zone, ec)) {
        auto stem = entry.path().stem().string();
        bool known = std::any_of(ZoneCities.begin(), ZoneCities.end(),
                                 [&](const ZoneCity& city) { return stem == city.base; });
        if (entry.path().extension() == ".csv" && !known)
            errors.push_back("zone/" + entry.path().filename().string() +
                             ": not named after a city of the street directories");
    }
}

} // namespace

Sources readSources(const std::filesystem::path& source, std::vector<std::string>& errors) {
    Sources sources;
    auto provinces = readProvinces(source, sources, errors);
    readLocalities(source, sources, errors, provinces);
    readCities(source, sources, errors);
    return sources;
}

} // namespace lumetra::data
