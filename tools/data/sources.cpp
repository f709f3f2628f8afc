/*
 * Reads the source CSV files of the data build (the provinces, the localities and one street file
 * per zone city) into a Sources value, checking every field and collecting each problem as a text
 * instead of stopping at the first. SourceFile::read streams a file through CsvReader, checks its
 * header against a column table and converts each field to Windows-1252 by the column's rule. The
 * readLocalities, readProvinces and readCity functions then check what spans rows: duplicates,
 * references between files and minimum and maximum counts. Each error reads "label:line: field:
 * what", and a file that cannot be read or parsed adds no rows but leaves the other files to be
 * read.
 */
#include "data/sources.h"

#include "common/cp1252.h"
#include "common/csv_reader.h"
#include "common/data_files.h"
#include "common/file_error.h"
#include "common/postal_capitals.h"
#include "common/zone_cities.h"
#include "data/data_counts.h"
#include "data/text_rules.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <span>

namespace lumetra::data {
namespace {

// Search: a name that a search finds; Name: another name. Both are taken in
// the postal capital form the search boxes write (common/postal_capitals.h).
enum class Rule {
    // Every rule except Search and Name keeps the text as written; Search and Name are turned into
    // the postal capital form before encoding.
    Text,
    Search,
    Name,
    // An empty PostalCode or ProvinceCode passes; only RequiredProvinceCode rejects an empty
    // field.
    PostalCode,
    ProvinceCode,
    RequiredProvinceCode,
    // A list of five-digit codes separated by single spaces, each one at most once.
    PostalCodeList
};

struct Column {
    const char* name;
    int capacity; // in Windows-1252 bytes; 0 when the column is not stored as one field
    Rule rule;
    bool optional = false; // a last column a file may leave out: its fields are then empty
};

// readLocalities reads fields by position, f[0] Loc to f[7] Alias, so the order here must match
// its indexes. Alias takes Loc's capacity because it names another locality.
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
    {"Pv", TProvinciaRec::PvField.capacity, Rule::RequiredProvinceCode},
    {"Nome", TProvinciaRec::NomeField.capacity, Rule::Text},
};

// readCity copies f[0] to f[4] into the street record and keeps f[5] (Civici) apart, so this order
// is fixed as well.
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
    // Used as the line of the count errors, which concern an entry missing after the last row.
    int endLine = 1; // the line after the last row read
};

std::string inQuotes(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Splits on each single space. "00100 00118" gives {"00100", "00118"}; a double or trailing space
// gives an empty code, which then fails isPostalCode. An empty list gives one empty code, so
// callers skip empty lists.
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
    // broken or its header is wrong. The file is read as a stream and only up
    // to the first row beyond the record-number limit, which is reported
    // there (`rowsOf` names what the rows are): what is held stays within
    // the limit, however large the file.
    std::optional<SourceTable> read(const std::filesystem::path& path,
                                    std::span<const Column> columns, const char* rowsOf) {
        // Cleared so that a failed open which sets no errno gives 0, and unreadable then leaves
        // out the reason.
        errno = 0;
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            unreadable(errno);
            return std::nullopt;
        }
        CsvReader csv(in);
        auto header = csv.next();
        if (csv.readError()) {
            unreadable(*csv.readError());
            return std::nullopt;
        }
        // A header without its optional last columns leaves them out of every row.
        auto present = columns.size();
        // Optional columns are dropped from the end only while the header is shorter. With
        // localita.csv, a 7-name header brings present from 8 to 7 and stops at Caps, which is not
        // optional.
        while (present > 0 && columns[present - 1].optional && header &&
               header->fields.size() < present)
            --present;
        std::vector<std::string> expected;
        for (const auto& column : columns.first(present))
            expected.emplace_back(column.name);
        // A header with a CSV syntax error is not reported as a wrong header; the syntax error is
        // reported after the row loop instead. A missing header, as in an empty file, counts as
        // wrong.
        if (!csv.error() && (!header || header->fields != expected)) {
            std::string names;
            // Lists every column and brackets the optional ones, e.g.
            // Loc,Pv,Rec,Cap,Bil,Note,Caps[,Alias].
            for (std::size_t i = 0; i < columns.size(); ++i)
                names += std::string(columns[i].optional ? "[" : "") + (i > 0 ? "," : "") +
                         columns[i].name + (columns[i].optional ? "]" : "");
            error(1, "intestazione", "dovrebbe essere " + inQuotes(names));
            return std::nullopt;
        }
        SourceTable table;
        while (auto row = csv.next()) {
            // Stops at the row past the limit, so at most MaxRecords rows are ever held and that
            // row's line is the one reported.
            if (table.rows.size() == static_cast<std::size_t>(MaxRecords)) {
                error(row->line, "righe",
                      "più di " + std::to_string(MaxRecords) + " " + rowsOf +
                          ", ne stanno al massimo " + std::to_string(MaxRecords));
                break;
            }
            table.rows.push_back(convertRow(*row, columns.first(present)));
            // Fills the left-out optional columns with empty fields, so every row has
            // columns.size() fields and f[7] can always be read.
            table.rows.back().fields.resize(columns.size());
        }
        if (csv.readError()) {
            unreadable(*csv.readError());
            return std::nullopt;
        }
        if (csv.error()) {
            error(csv.error()->line, "CSV", csv.error()->message);
            return std::nullopt;
        }
        table.endLine = csv.line();
        return table;
    }

    // Reports when a count of entries is not above `above`; `line` is where
    // the entry that should follow would lie.
    void checkEnough(std::size_t count, std::size_t above, int line, std::string_view field,
                     const char* one, const char* many) {
        // The rule is strictly more than `above`: with above 0, one entry is enough.
        if (count <= above)
            error(line, field,
                  counted(count, one, many) + ", ne servono più di " + std::to_string(above));
    }

    // Reports when a count of entries exceeds the record-number limit;
    // `line` is where the offending entry lies.
    void checkLimit(std::size_t count, int line, std::string_view field, const char* many) {
        if (count > static_cast<std::size_t>(MaxRecords))
            error(line, field,
                  std::to_string(count) + " " + many + ", ne stanno al massimo " +
                      std::to_string(MaxRecords));
    }

private:
    // The file cannot be read: a device error, a folder in its place.
    void unreadable(int error) {
        errors_.push_back(label_ + ": impossibile leggere il file" +
                          (error != 0 ? ": " + reasonOf(error) : std::string()));
    }

    SourceRow convertRow(const CsvRow& row, std::span<const Column> columns) {
        SourceRow converted{row.line, std::vector<std::string>(columns.size())};
        // A row with the wrong field count still yields a row, but with every field empty and
        // unchecked, so it brings no further field errors.
        if (row.fields.size() != columns.size()) {
            error(row.line, "colonne",
                  counted(row.fields.size(), "campo", "campi") + ", ne servono " +
                      std::to_string(columns.size()));
            return converted;
        }
        for (std::size_t i = 0; i < columns.size(); ++i)
            converted.fields[i] = convertField(row.line, row.fields[i], columns[i]);
        return converted;
    }

    std::string convertField(int line, std::string_view utf8, const Column& column) {
        std::optional<std::string> form;
        // The capital form is made before encoding, so the length and the checks below apply to
        // the text as it is stored.
        if (column.rule == Rule::Search || column.rule == Rule::Name)
            form = postalCapitals(utf8);
        const std::string_view stored = form ? std::string_view(*form) : utf8;
        auto encoded = utf8ToCp1252(stored);
        if (!encoded) {
            error(line, column.name, unencodable(stored));
            // An unencodable field is stored empty, and its other checks are skipped.
            return {};
        }
        const std::string& text = *encoded;
        if (auto forbidden = forbiddenCharacter(text)) {
            error(line, column.name, *forbidden);
            // A control character ends the checks of the field, giving one error for it.
            return text;
        }
        // The capacity counts Windows-1252 bytes, one per character: "CITTÀ" is 5 bytes here
        // though 6 in UTF-8.
        if (column.capacity > 0 && text.size() > static_cast<std::size_t>(column.capacity))
            error(line, column.name,
                  counted(text.size(), "carattere", "caratteri") + ", ne stanno al massimo " +
                      std::to_string(column.capacity));
        switch (column.rule) {
        case Rule::Text:
        case Rule::Name:
            break;
        case Rule::Search:
            // Lower case is looked for in the converted form, so it reports only letters that the
            // capital form leaves lower case; the message quotes the text as written.
            if (text.empty())
                error(line, column.name,
                      "vuoto; ogni voce ha bisogno di un nome per essere trovata");
            else if (hasLowerCase(text))
                error(line, column.name,
                      inQuotes(utf8) +
                          " contiene lettere minuscole; i campi di ricerca sono in maiuscolo");
            break;
        case Rule::PostalCode:
            if (!text.empty() && !isPostalCode(text))
                error(line, column.name, inQuotes(utf8) + " non è un C.A.P. di cinque cifre");
            break;
        case Rule::ProvinceCode:
            if (!text.empty() && !isProvinceCode(text))
                error(line, column.name,
                      inQuotes(utf8) + " non è una sigla di provincia di due lettere maiuscole");
            break;
        case Rule::RequiredProvinceCode:
            if (text.empty())
                error(line, column.name, "vuoto; ogni provincia ha bisogno della sua sigla");
            else if (!isProvinceCode(text))
                error(line, column.name,
                      inQuotes(utf8) + " non è una sigla di provincia di due lettere maiuscole");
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
            // A bad code is not added to `seen`, so only valid codes count as repeats: in "00100
            // 00100" the second one is reported.
            if (!isPostalCode(code))
                error(
                    line, field,
                    inQuotes(code) +
                        " non è un C.A.P. di cinque cifre (i C.A.P. sono separati da uno spazio)");
            else if (!seen.insert(code).second)
                error(line, field, inQuotes(code) + " compare due volte");
        }
    }

    // Names the first sequence of a text that is not UTF-8, or its first
    // character that Windows-1252 cannot hold.
    static std::string unencodable(std::string_view utf8) {
        // The byte position is 1-based and counts UTF-8 bytes from the field's start.
        for (std::size_t i = 0; i < utf8.size();) {
            auto character = firstUtf8Char(utf8.substr(i));
            if (!character)
                return "UTF-8 non valido al byte " + std::to_string(i + 1);
            if (!cp1252Byte(character->code))
                return inQuotes(utf8) + ": " + inQuotes(utf8.substr(i, character->length)) +
                       " non si può scrivere in Windows-1252";
            i += character->length;
        }
        // Reached only when each character has a Windows-1252 byte of its own but the whole text
        // still failed to convert.
        return inQuotes(utf8) + " non si può scrivere in Windows-1252";
    }

    // Names the first character that no field may hold (isControlByte).
    static std::optional<std::string> forbiddenCharacter(std::string_view text) {
        auto control = std::find_if(text.begin(), text.end(), [](char c) {
            return isControlByte(static_cast<unsigned char>(c));
        });
        if (control == text.end())
            return std::nullopt;
        const auto byte = static_cast<unsigned char>(*control);
        std::string what;
        if (byte == 0)
            what = "un carattere NUL";
        else if (byte == '\t')
            what = "una tabulazione";
        else if (byte == '\r' || byte == '\n')
            what = "un a capo";
        else
            what = "il carattere di controllo " + controlName(byte);
        // The position is 1-based and, the text being Windows-1252, equals the count of
        // characters.
        return "contiene " + what + " al carattere " + std::to_string(control - text.begin() + 1) +
               "; un campo è una riga di testo stampabile";
    }

    // U+000B, U+007F, U+0081: the character's code point.
    static std::string controlName(unsigned char byte) {
        static constexpr char Digits[] = "0123456789ABCDEF";
        // A byte is below 0x100, so the fixed "U+00" plus two hex digits is a full code point:
        // 0x7F gives Digits[7] and Digits[15], "U+007F".
        return std::string("U+00") + Digits[byte >> 4] + Digits[byte & 0xF];
    }

    std::string label_;
    std::vector<std::string>& errors_;
};

// The province codes of province.csv, by the line that lists each.
using ProvinceLines = std::map<std::string, int>;

void readLocalities(const std::filesystem::path& source, Sources& sources,
                    std::vector<std::string>& errors, const ProvinceLines& provinces) {
    SourceFile file("localita.csv", errors);
    auto table = file.read(source / "localita.csv", LocalitaColumns, "località");
    if (!table)
        return;
    std::size_t capCount = 0;
    std::size_t pvCount = 0;
    std::set<std::pair<std::string, std::string>> named; // Loc and Pv of the localities
    for (auto& row : table->rows) {
        auto& f = row.fields;
        // The Pv reference is checked only when province.csv gave codes; an unreadable or empty
        // one turns the check off rather than failing every row.
        if (!provinces.empty() && !f[1].empty() && !provinces.contains(f[1]))
            file.error(row.line, "Pv", inQuotes(f[1]) + " non è in province.csv");
        Locality locality{{f[0], f[1], f[2], f[3], f[4], f[5]}, {}, !f[7].empty()};
        // Another name has no postal codes of its own and is neither counted among the provinces
        // nor made a target for other aliases.
        if (locality.alias) {
            if (!f[6].empty())
                file.error(row.line, "Caps",
                           "deve essere vuoto: un altro nome di una località si trova solo per "
                           "nome");
        } else {
            // Caps takes precedence over Cap: with Caps "00118 00119", Cap "00118" adds 2 codes;
            // with Caps empty and Cap "00100", 1; with both empty, none.
            if (!f[6].empty())
                locality.caps = splitCodes(f[6]);
            else if (!f[3].empty())
                locality.caps = {f[3]};
            pvCount += locality.rec.Pv.empty() ? 0 : 1;
            named.emplace(f[0], f[1]);
        }
        capCount += locality.caps.size();
        sources.localities.push_back(std::move(locality));
    }
    // A second pass, so an alias may come before the locality it names; the target must be a
    // locality that is not itself an alias, with the same Pv.
    for (const auto& row : table->rows) {
        const auto& f = row.fields;
        if (!f[7].empty() && !named.contains({f[7], f[1]}))
            file.error(row.line, "Alias",
                       inQuotes(f[7]) + " non è il nome di una località della stessa provincia");
    }
    const char* capEntry = "voce per C.A.P. (una per ogni C.A.P. di ogni località)";
    const char* capEntries = "voci per C.A.P. (una per ogni C.A.P. di ogni località)";
    const char* withProvince = "località con la sigla di provincia";
    // Rows, postal code entries and localities with a province must each exceed
    // LocalityVisibleRows; postal code entries must also stay within MaxRecords, since each
    // becomes an entry of its own.
    file.checkEnough(table->rows.size(), LocalityVisibleRows, table->endLine, "righe", "località",
                     "località");
    file.checkEnough(capCount, LocalityVisibleRows, table->endLine, "Caps", capEntry, capEntries);
    file.checkLimit(capCount, table->endLine, "Caps", capEntries);
    file.checkEnough(pvCount, LocalityVisibleRows, table->endLine, "Pv", withProvince,
                     withProvince);
}

ProvinceLines readProvinces(const std::filesystem::path& source, Sources& sources,
                            std::vector<std::string>& errors) {
    SourceFile file("province.csv", errors);
    auto table = file.read(source / "province.csv", ProvinceColumns, "province");
    if (!table)
        return {};
    ProvinceLines lines;
    for (auto& row : table->rows) {
        const auto& pv = row.fields[0];
        // try_emplace keeps the first line of a code, which the duplicate's message cites; a
        // repeated empty code is not reported again, as each empty one already failed
        // RequiredProvinceCode.
        auto [first, added] = lines.try_emplace(pv, row.line);
        if (!added && !pv.empty())
            file.error(row.line, "Pv",
                       inQuotes(pv) + " compare due volte (la prima alla riga " +
                           std::to_string(first->second) + ")");
        // Duplicates are still added, so the checks of the output see them as well.
        sources.provinces.push_back({pv, row.fields[1]});
    }
    file.checkEnough(table->rows.size(), 0, table->endLine, "righe", "provincia", "province");
    return lines;
}

void readCity(const std::filesystem::path& csv, const std::string& base, Sources& sources,
              std::vector<std::string>& errors) {
    SourceFile file("zone/" + base + ".csv", errors);
    auto table = file.read(csv, StreetColumns, "vie");
    if (!table)
        return;
    City city{base, {}};
    for (auto& row : table->rows) {
        auto& f = row.fields;
        // The trailing 0 fills the street record's last member, which no column gives.
        city.streets.push_back({{f[0], f[1], f[2], f[3], f[4], 0}, f[5]});
    }
    file.checkEnough(table->rows.size(), StreetVisibleRows, table->endLine, "righe", "via", "vie");
    sources.cities.push_back(std::move(city));
}

// The names in the zone folder of a source folder; nothing (reported) when
// the folder is there but cannot be listed.
std::optional<std::set<std::string>> zoneNames(const std::filesystem::path& zone,
                                               std::vector<std::string>& errors) {
    std::set<std::string> names;
    std::error_code ec;
    std::filesystem::directory_iterator entry(zone, ec), end;
    for (; !ec && entry != end; entry.increment(ec))
        names.insert(entry->path().filename().string());
    // A missing zone folder means no cities rather than an error; only a folder present but
    // unlistable is reported.
    if (!ec || ec == std::errc::no_such_file_or_directory)
        return names;
    errors.push_back("zone: impossibile leggere la cartella " + zone.string() + ": " +
                     reasonOf(ec.value()));
    return std::nullopt;
}

void readCities(const std::filesystem::path& source, Sources& sources,
                std::vector<std::string>& errors) {
    const auto zone = source / "zone";
    auto names = zoneNames(zone, errors);
    if (!names)
        return;
    // Cities are read in the order of ZoneCities, not in the order of the listing, and only those
    // whose file exists.
    for (const auto& city : ZoneCities) {
        auto name = std::string(city.base) + ".csv";
        if (names->contains(name))
            readCity(zone / name, city.base, sources, errors);
    }
    for (const auto& name : *names) {
        std::filesystem::path path(name);
        bool known = std::any_of(ZoneCities.begin(), ZoneCities.end(),
                                 [&](const ZoneCity& city) { return path.stem() == city.base; });
        // Other files are ignored; only a .csv that no city claims is reported.
        if (path.extension() == ".csv" && !known)
            errors.push_back("zone/" + name + ": il nome non è quello di una città degli stradari");
    }
}

} // namespace

Sources readSources(const std::filesystem::path& source, std::vector<std::string>& errors) {
    Sources sources;
    // Provinces come first because readLocalities checks each Pv against their codes.
    auto provinces = readProvinces(source, sources, errors);
    readLocalities(source, sources, errors, provinces);
    readCities(source, sources, errors);
    return sources;
}

// Reads the zone folder alone: province.csv and localita.csv are neither read nor required.
Sources readStreetSources(const std::filesystem::path& source, std::vector<std::string>& errors) {
    Sources sources;
    readCities(source, sources, errors);
    return sources;
}

} // namespace lumetra::data
