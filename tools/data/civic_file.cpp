#include "data/civic_file.h"

#include "common/cp1252.h"
#include "common/file_error.h"
#include "common/postal_capitals.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <initializer_list>

namespace lumetra::data {
namespace {

// A header's names as compared: in capitals without accents, each run of
// other characters than letters and digits one space ("geo_point_2d" is
// "GEO POINT 2D", "Numero civico" "NUMERO CIVICO").
std::string headerKey(const std::string& utf8) {
    const std::string capitals = postalCapitals(utf8).value_or(utf8);
    std::string key;
    for (char c : capitals) {
        const bool word = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (word)
            key += c;
        else if (!key.empty() && key.back() != ' ')
            key += ' ';
    }
    while (!key.empty() && key.back() == ' ')
        key.pop_back();
    return key;
}

// The column whose header is one of names, or -1.
int columnOf(const std::vector<std::string>& header, std::initializer_list<const char*> names) {
    for (std::size_t i = 0; i < header.size(); ++i)
        for (const char* name : names)
            if (header[i] == name)
                return static_cast<int>(i);
    return -1;
}

// A field as UTF-8: as it is when it is UTF-8, else read as Windows-1252
// (a Latin-1 release).
std::string utf8Field(const std::string& field) {
    for (std::size_t i = 0; i < field.size();) {
        const auto character = firstUtf8Char(std::string_view(field).substr(i));
        if (!character)
            return cp1252ToUtf8(field);
        i += character->length;
    }
    return field;
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// An integer that a database wrote as a float ("40121.0") without its
// fraction; any other text as it is.
std::string withoutZeroFraction(const std::string& text) {
    const auto dot = text.find('.');
    if (dot == std::string::npos || dot == 0)
        return text;
    const bool digits = std::all_of(text.begin(), text.begin() + static_cast<long>(dot),
                                    [](char c) { return c >= '0' && c <= '9'; });
    const bool zeros = std::all_of(text.begin() + static_cast<long>(dot) + 1, text.end(),
                                   [](char c) { return c == '0'; });
    return digits && zeros ? text.substr(0, dot) : text;
}

// The separator of a file: the semicolon or the comma, whichever its first
// line holds more of.
std::optional<char> separatorOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::array<char, 1 << 16> block{};
    in.read(block.data(), block.size());
    const std::string_view text(block.data(), static_cast<std::size_t>(in.gcount()));
    const std::string_view line = text.substr(0, text.find('\n'));
    return std::count(line.begin(), line.end(), ';') >= std::count(line.begin(), line.end(), ',')
               ? ';'
               : ',';
}

// Bologna's columns: the field names of its export, and the labels its
// portal writes instead when asked to.
CivicFile::Columns bolognaColumns(const std::vector<std::string>& header) {
    return {columnOf(header, {"DENOMINAZI", "DENOMINAZIONE", "DENOMINAZIONE VIA", "NOME VIA"}),
            columnOf(header, {"CIVICO", "NUMERO CIVICO", "NUMERO"}),
            columnOf(header, {"SUBCIV", "SUB CIVICO", "SUBCIVICO", "ESPONENTE"}),
            columnOf(header, {"NCIVSUB", "CIVICO E SUB", "NUMERO CIVICO E SUB", "CIVICO COMPLETO",
                              "CIVICO CON ESPONENTE", "CIVICO SUB"}),
            columnOf(header, {"CAP", "C A P", "CODICE POSTALE", "CODICE AVVIAMENTO POSTALE"})};
}

// Torino's columns: VIA with the street's kind, CIVICO with its suffix.
CivicFile::Columns torinoColumns(const std::vector<std::string>& header) {
    return {columnOf(header, {"VIA"}), columnOf(header, {"CIVICO"}), -1, -1,
            columnOf(header, {"CAP"})};
}

std::string field(const CsvRow& row, int column) {
    if (column < 0 || static_cast<std::size_t>(column) >= row.fields.size())
        return {};
    return trimmed(utf8Field(row.fields[static_cast<std::size_t>(column)]));
}

} // namespace

CivicFile::CivicFile(const std::filesystem::path& path, char separator)
    : in_(path, std::ios::binary), csv_(std::make_unique<CsvReader>(in_, separator)) {}

std::unique_ptr<CivicFile> CivicFile::open(const std::filesystem::path& path,
                                           const std::string& label,
                                           std::vector<std::string>& errors) {
    errno = 0;
    const auto separator = separatorOf(path);
    if (!separator) {
        errors.push_back(label + ": impossibile leggere il file" +
                         (errno != 0 ? ": " + reasonOf(errno) : std::string()));
        return nullptr;
    }
    std::unique_ptr<CivicFile> file(new CivicFile(path, *separator));
    const auto header = file->csv_->next();
    if (!header) {
        errors.push_back(label + ": " +
                         (file->error() ? "riga " + std::to_string(file->error()->line) + ": " +
                                              file->error()->message
                                        : std::string("il file è vuoto")));
        return nullptr;
    }
    std::vector<std::string> names;
    for (const auto& name : header->fields)
        names.push_back(headerKey(utf8Field(name)));

    Columns bologna = bolognaColumns(names);
    // With a suffix column the file is Bologna's, whatever its street's label.
    if (bologna.street < 0 && (bologna.suffix >= 0 || bologna.both >= 0))
        bologna.street = columnOf(names, {"VIA"});
    const Columns torino = torinoColumns(names);
    if (bologna.street >= 0 && bologna.code >= 0 && (bologna.civic >= 0 || bologna.both >= 0)) {
        file->shape_ = "Bologna";
        file->columns_ = bologna;
    } else if (torino.street >= 0 && torino.civic >= 0 && torino.code >= 0) {
        file->shape_ = "Torino";
        file->columns_ = torino;
    } else {
        errors.push_back(label +
                         ":1: intestazione: non è quella dei civici di Torino (VIA, CIVICO, CAP) "
                         "né di Bologna (denominazi, civico, subciv o ncivsub, cap)");
        return nullptr;
    }
    return file;
}

std::optional<CivicRow> CivicFile::next() {
    const auto row = csv_->next();
    if (!row)
        return std::nullopt;
    CivicRow civic{row->line,
                   field(*row, columns_.street),
                   {},
                   withoutZeroFraction(field(*row, columns_.code))};
    std::string number = withoutZeroFraction(field(*row, columns_.civic));
    const std::string suffix = field(*row, columns_.suffix);
    if (!number.empty() && !suffix.empty())
        number += "/" + suffix;
    civic.civic = number.empty() ? field(*row, columns_.both) : number;
    return civic;
}

} // namespace lumetra::data
