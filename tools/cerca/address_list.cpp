/*
 * Runs the address check over a CSV list, a row at a time. The header's first block decides the
 * separator, line end and byte order mark. The header names pick the comune, province and code
 * columns. Each later row goes through AddressCheck::check and is written back with three fields
 * added. The CsvReader is the one source of rows and of both kinds of error, read and syntax; its
 * state is checked after the header and after the last row, since next() returns nothing both at
 * the end and on a failure.
 */
#include "cerca/address_list.h"

#include "common/csv_reader.h"
#include "common/csv_writer.h"
#include "common/file_error.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iostream>
#include <optional>

namespace lumetra::cerca {
namespace {

// Written before the output header only when the input began with one.
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// What the first line of a file says of its form.
struct Dialect {
    bool byteOrderMark = false;
    char separator = ',';
    const char* lineEnd = "\n";
};

// Read from the header line, as far as the reader has read ahead (its first
// block).
Dialect readDialect(const CsvReader& reader) {
    std::string_view line = reader.lookahead();
    // With no newline in the first block, the whole block is taken as the header line.
    line = line.substr(0, line.find('\n'));
    Dialect dialect;
    dialect.byteOrderMark = reader.byteOrderMark();
    // Semicolons win only when strictly more: "comune;cap,x" ties at one each and stays
    // comma-separated.
    if (std::count(line.begin(), line.end(), ';') > std::count(line.begin(), line.end(), ','))
        dialect.separator = ';';
    // A CR before the first newline gives CRLF line ends for the whole output.
    if (line.ends_with('\r'))
        dialect.lineEnd = "\r\n";
    return dialect;
}

// A header name as it is compared: in postal capitals without apostrophes,
// dots, spaces or underscores ("Località" → LOCALITA, "C.A.P." → CAP).
std::string headerKey(std::string_view name) {
    // A name that is not UTF-8 becomes empty and matches no column.
    std::string key = postalKey(name);
    std::erase_if(key, [](char c) { return c == '\'' || c == '.' || c == ' ' || c == '_'; });
    return key;
}

std::optional<std::size_t> findColumn(const std::vector<std::string>& header,
                                      std::initializer_list<std::string_view> names) {
    // The leftmost matching column wins when several header names fit.
    for (std::size_t i = 0; i < header.size(); ++i)
        if (std::find(names.begin(), names.end(), headerKey(header[i])) != names.end())
            return i;
    return std::nullopt;
}

std::string_view fieldAt(const std::vector<std::string>& fields,
                         std::optional<std::size_t> column) {
    // A missing column or a row shorter than the header reads as an empty field, which check()
    // takes as no province, no comune or a missing code.
    if (!column || *column >= fields.size())
        return {};
    return fields[*column];
}

bool blank(const std::vector<std::string>& fields) {
    // A row with no fields at all counts as blank too.
    return std::all_of(fields.begin(), fields.end(),
                       [](const std::string& f) { return f.empty(); });
}

} // namespace

std::size_t ListSummary::rows() const {
    std::size_t total = 0;
    for (std::size_t count : counts)
        total += count;
    return total;
}

std::string ListSummary::text() const {
    // Ok is always shown, even at zero, and the others only when they occurred: counts {7,2,0,0,3}
    // give "12 indirizzi controllati: 7 ok, 2 cap non del comune, 3 cap mancante".
    std::string text = std::to_string(rows()) +
                       (rows() == 1 ? " indirizzo controllato: " : " indirizzi controllati: ") +
                       std::to_string(counts[0]) + " ok";
    for (std::size_t i = 1; i < Outcomes.size(); ++i)
        if (counts[i] > 0)
            text += ", " + std::to_string(counts[i]) + ' ' + std::string(Outcomes[i]);
    return text;
}

std::string listName(const std::string& path) {
    return path == StandardInput ? "(standard input)" : path;
}

ListSummary checkAddressList(const std::string& path, const AddressCheck& check,
                             std::ostream& out) {
    const std::string name = listName(path);
    std::ifstream file;
    if (path != StandardInput) {
        // Cleared so that a leftover errno is not reported as the reason the open failed.
        errno = 0;
        file.open(path, std::ios::binary);
        if (!file)
            throw ListError(name + ": impossibile aprire il file" +
                            (errno != 0 ? ": " + reasonOf(errno) : std::string()));
    }
    // The form is read ahead into memory, not by going back in the file: a
    // pipe cannot go back.
    CsvReader reader(path == StandardInput ? std::cin : file);
    const Dialect dialect = readDialect(reader);
    reader.setSeparator(dialect.separator);
    auto fail = [&]() -> ListError {
        // A read error takes precedence over a syntax error; this is called only when one of the
        // two is set.
        if (const auto& error = reader.readError())
            return ListError(name + ": impossibile leggere il file: " + reasonOf(*error));
        const auto& error = reader.error();
        return ListError(name + ", riga " + std::to_string(error->line) + ": " + error->message);
    };

    const std::optional<CsvRow> headerRow = reader.next();
    if (!headerRow) {
        // A missing header row from a reader in error reports that error, not an empty file.
        if (reader.error() || reader.readError())
            throw fail();
        throw ListError(name + ": il file è vuoto");
    }
    std::vector<std::string> header = headerRow->fields;
    const auto comuneColumn = findColumn(header, {"COMUNE", "LOCALITA", "CITTA"});
    const auto provinceColumn = findColumn(header, {"PROVINCIA", "PROV", "PV"});
    const auto codeColumn = findColumn(header, {"CAP"});
    if (!comuneColumn)
        throw ListError(name + ": manca la colonna del comune (comune, località o città)");
    if (!codeColumn)
        throw ListError(name + ": manca la colonna del cap (cap)");

    // The width before the added columns, used to pad short rows.
    const std::size_t width = header.size();
    for (const char* added : {"esito", "cap_validi", "nota"})
        header.emplace_back(added);
    if (dialect.byteOrderMark)
        out << ByteOrderMark;
    out << csvLine(header, dialect.separator) << dialect.lineEnd;

    ListSummary summary;
    while (std::optional<CsvRow> row = reader.next()) {
        std::vector<std::string>& fields = row->fields;
        if (blank(fields)) {
            // Blank rows keep their place in the output as a bare line end and are not counted.
            out << dialect.lineEnd;
            continue;
        }
        Verdict verdict = check.check(fieldAt(fields, comuneColumn),
                                      fieldAt(fields, provinceColumn), fieldAt(fields, codeColumn));
        const auto outcome = std::find(Outcomes.begin(), Outcomes.end(), verdict.outcome);
        // The outcome's position in Outcomes is its counter; check() sets only these five strings.
        ++summary.counts[static_cast<std::size_t>(outcome - Outcomes.begin())];
        // Short rows are padded so the three added fields sit under their headers; a longer row
        // keeps its extra fields before them.
        fields.resize(std::max(fields.size(), width));
        fields.push_back(std::move(verdict.outcome));
        fields.push_back(std::move(verdict.validCodes));
        fields.push_back(std::move(verdict.note));
        out << csvLine(fields, dialect.separator) << dialect.lineEnd;
        // Output that cannot be written ends the check: its caller says why.
        if (!out)
            return summary;
    }
    // The loop also ends on a read or syntax error, which is raised only here, after the rows
    // before it were written.
    if (reader.error() || reader.readError())
        throw fail();
    return summary;
}

} // namespace lumetra::cerca
