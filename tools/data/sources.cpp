#include "data/sources.h"

#include "common/cp1252.h"
#include "common/zone_cities.h"
#include "data/csv_reader.h"
#include "data/data_files.h"
#include "data/text_rules.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <span>
#include <sstream>

namespace lumetra::data {
namespace {

enum class Rule { Text, Search, PostalCode, ProvinceCode, PostalCodeList };

struct Column {
    const char* name;
    int capacity; // in Windows-1252 bytes; 0 when the column is not stored as one field
    Rule rule;
};

constexpr Column LocalitaColumns[] = {
    {"Loc", TLocalitaRec::LocField.capacity, Rule::Search},
    {"Pv", TLocalitaRec::PvField.capacity, Rule::ProvinceCode},
    {"Rec", TLocalitaRec::RecField.capacity, Rule::Text},
    {"Cap", TLocalitaRec::CapField.capacity, Rule::PostalCode},
    {"Bil", TLocalitaRec::BilField.capacity, Rule::Text},
    {"Note", TLocalitaRec::NoteField.capacity, Rule::Text},
    {"Caps", 0, Rule::PostalCodeList},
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
        std::vector<std::string> header;
        for (const auto& column : columns)
            header.emplace_back(column.name);
        if (csv.rows.empty() || csv.rows.front().fields != header) {
            std::string expected;
            for (const auto& name : header)
                expected += (expected.empty() ? "" : ",") + name;
            error(1, "header", "expected " + inQuotes(expected));
            return std::nullopt;
        }
        SourceTable table{{}, csv.endLine};
        for (auto row = std::next(csv.rows.begin()); row != csv.rows.end(); ++row)
            table.rows.push_back(convertRow(*row, columns));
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
        auto encoded = utf8ToCp1252(utf8);
        if (!encoded) {
            error(line, column.name, unencodable(utf8));
            return {};
        }
        const std::string& text = *encoded;
        if (column.capacity > 0 && text.size() > static_cast<std::size_t>(column.capacity))
            error(line, column.name,
                  std::to_string(text.size()) + " characters, at most " +
                      std::to_string(column.capacity) + " fit");
        switch (column.rule) {
        case Rule::Text:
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

    // Names the first character of a text that Windows-1252 cannot hold.
    static std::string unencodable(std::string_view utf8) {
        std::size_t i = 0;
        while (i < utf8.size()) {
            auto lead = static_cast<unsigned char>(utf8[i]);
            std::size_t len = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
            auto character = utf8.substr(i, len);
            if (!utf8ToCp1252(character))
                return inQuotes(utf8) + ": " + inQuotes(character) +
                       " cannot be written in Windows-1252";
            i += len;
        }
        return inQuotes(utf8) + " is not valid UTF-8";
    }

    std::string label_;
    std::vector<std::string>& errors_;
};

void readLocalities(const std::filesystem::path& source, Sources& sources,
                    std::vector<std::string>& errors) {
    SourceFile file("localita.csv", errors);
    auto table = file.read(source / "localita.csv", LocalitaColumns);
    if (!table)
        return;
    std::size_t capEntries = 0;
    std::size_t pvEntries = 0;
    for (auto& row : table->rows) {
        auto& f = row.fields;
        Locality locality{{f[0], f[1], f[2], f[3], f[4], f[5]}, {}};
        if (!f[6].empty())
            locality.caps = splitCodes(f[6]);
        else if (!f[3].empty())
            locality.caps = {f[3]};
        capEntries += locality.caps.size();
        pvEntries += locality.rec.Pv.empty() ? 0 : 1;
        sources.localities.push_back(std::move(locality));
    }
    file.checkCount(table->rows.size(), LocalityVisibleRows, table->lineOf(MaxRecords), "rows",
                    "localities");
    file.checkCount(capEntries, LocalityVisibleRows, table->endLine, "Caps",
                    "postal-code entries (one per code of each locality)");
    file.checkCount(pvEntries, LocalityVisibleRows, table->endLine, "Pv",
                    "localities with a province code");
}

void readProvinces(const std::filesystem::path& source, Sources& sources,
                   std::vector<std::string>& errors) {
    SourceFile file("province.csv", errors);
    auto table = file.read(source / "province.csv", ProvinceColumns);
    if (!table)
        return;
    for (auto& row : table->rows)
        sources.provinces.push_back({row.fields[0], row.fields[1]});
    file.checkCount(table->rows.size(), 0, table->lineOf(MaxRecords), "rows", "provinces");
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
    readLocalities(source, sources, errors);
    readProvinces(source, sources, errors);
    readCities(source, sources, errors);
    return sources;
}

} // namespace lumetra::data
