/*
 * Reads GeoNames' tab-separated postal-code rows of Italy into GeoNamesPlace values. readGeoNames
 * pulls raw lines from the stream buffer with readLine, which limits how much of a line is kept.
 * Each non-empty line goes to placeOf, which splits it with splitTabs and checks country, postal
 * code, name encoding and coordinates in that order, writing the first failure as an Italian
 * message. The first faulty line ends the read with an empty result and one error, so the caller
 * gets either every row or none.
 */
#include "data/geonames_places.h"

#include "common/cp1252.h"
#include "common/file_error.h"
#include "data/text_rules.h"

#include <cerrno>
#include <charconv>
#include <fstream>
#include <optional>
#include <string_view>

namespace lumetra::data {
namespace {

// Twelve fields means exactly eleven tabs; a row with one extra trailing tab splits into thirteen
// and is rejected.
constexpr std::size_t Columns = 12;
// GeoNames' lines are short; a longer one is not one of its rows, and is not
// held whole.
constexpr std::size_t MaxLineBytes = 1 << 16;

// Accepts only text that from_chars consumes entirely, so "45.1x" or an empty field gives nothing;
// from_chars skips no spaces and takes no leading '+', so " 45.1" fails too.
std::optional<double> number(std::string_view text) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Steps through the text one character at a time with firstUtf8Char; any sequence it cannot read
// makes the whole text invalid. An empty text counts as valid, which is why placeOf tests an empty
// name separately.
bool validUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto character = firstUtf8Char(text.substr(i));
        if (!character)
            return false;
        i += character->length;
    }
    return true;
}

std::string inQuotes(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Reads one line without its line end; false at the end of the stream. A
// line longer than MaxLineBytes sets `tooLong` and is skipped.
bool readLine(std::streambuf& in, std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    // The first byte is read before the loop so that reaching the end right after a line end
    // reports no line, while a last line with no line end is still returned.
    int c = in.sbumpc();
    if (c == std::char_traits<char>::eof())
        return false;
    // Bytes past MaxLineBytes are still consumed up to the line end, so the next call starts at
    // the next line rather than in the middle of this one.
    for (; c != std::char_traits<char>::eof() && c != '\n'; c = in.sbumpc()) {
        if (line.size() < MaxLineBytes)
            line += static_cast<char>(c);
        else
            tooLong = true;
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

std::vector<std::string_view> splitTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const auto tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string_view::npos)
            return fields;
        start = tab + 1;
    }
}

// The place of one line, or what is wrong with it.
std::optional<GeoNamesPlace> placeOf(int lineNumber, std::string_view line, std::string& what) {
    const auto f = splitTabs(line);
    if (f.size() != Columns) {
        what = std::to_string(f.size()) + " colonne separate da tabulazioni, ne servono " +
               std::to_string(Columns) + " (il file dei codici postali di GeoNames, IT.txt)";
        return std::nullopt;
    }
    // The checks run in this order and each returns at once, so what names only the first problem;
    // a wrong column count is reported before anything about the fields' contents.
    if (f[0] != "IT") {
        what = "il paese è " + inQuotes(f[0]) + ", non IT";
        return std::nullopt;
    }
    if (!isPostalCode(f[1])) {
        what = "il codice postale " + inQuotes(f[1]) + " non è un C.A.P. di cinque cifre";
        return std::nullopt;
    }
    if (!validUtf8(f[2])) {
        what = "il nome non è UTF-8";
        return std::nullopt;
    }
    if (f[2].empty()) {
        what = "la località non ha nome";
        return std::nullopt;
    }
    // Columns 9 and 10 must both parse and lie within their ranges; when either fails, both raw
    // texts are quoted in the one message.
    const auto latitude = number(f[9]);
    const auto longitude = number(f[10]);
    if (!latitude || !longitude || *latitude < -90 || *latitude > 90 || *longitude < -180 ||
        *longitude > 180) {
        what = "le coordinate " + inQuotes(f[9]) + ", " + inQuotes(f[10]) +
               " non sono una latitudine e una longitudine";
        return std::nullopt;
    }
    // Only columns 1, 2, 4, 6, 9 and 10 are kept; the country is known to be IT by now, and the
    // other names and the accuracy are dropped.
    return GeoNamesPlace{lineNumber,        std::string(f[1]), std::string(f[2]), std::string(f[4]),
                         std::string(f[6]), *latitude,         *longitude};
}

} // namespace

std::vector<GeoNamesPlace> readGeoNames(const std::filesystem::path& file, const std::string& label,
                                        std::vector<std::string>& errors) {
    // errno is cleared first so that an open failure that sets no errno gives the bare message
    // rather than a reason left over from an earlier call.
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        errors.push_back(label + ": impossibile leggere il file" +
                         (errno != 0 ? ": " + reasonOf(errno) : std::string()));
        return {};
    }
    std::vector<GeoNamesPlace> places;
    std::string line;
    bool tooLong = false;
    // A file that is not GeoNames' (or is damaged) shows it on its first
    // faulty line: the reading stops there.
    for (int number = 1; readLine(*in.rdbuf(), line, tooLong); ++number) {
        if (number == 1 && line.starts_with("\xEF\xBB\xBF"))
            line.erase(0, 3);
        // Blank lines, such as empty lines at the end, are skipped without an error and do not
        // stop the read.
        if (line.empty() && !tooLong)
            continue;
        // what holds the too-long message in advance; placeOf is not called for a line that was
        // too long, and replaces what only when it finds a problem.
        std::string what = "riga più lunga di " + std::to_string(MaxLineBytes) + " byte";
        auto place = tooLong ? std::nullopt : placeOf(number, line, what);
        if (!place) {
            std::string message = label + ":" + std::to_string(number) + ": ";
            errors.push_back(message.append(what));
            return {};
        }
        places.push_back(std::move(*place));
    }
    // bad() reports a stream error during reading; reaching the end of the file alone does not set
    // it.
    if (in.bad()) {
        errors.push_back(label + ": errore di lettura del file");
        return {};
    }
    // A file of only blank lines gets an error, yet its empty list is still returned.
    if (places.empty())
        errors.push_back(label + ": nessuna località nel file");
    return places;
}

} // namespace lumetra::data
