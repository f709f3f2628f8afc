#include "cerca/lookup.h"

#include "cerca/data_folder.h"
#include "cerca/locality_directory.h"
#include "common/cp1252.h"
#include "common/postal_capitals.h"
#include "common/record_file.h"
#include "common/records.h"
#include "common/suggestions.h"
#include "locality/locality_search.h"
#include "search_ui/disk_text.h"

#include <optional>

namespace lumetra::cerca {
namespace {

// Most names suggested for a search that finds nothing.
constexpr std::size_t SuggestionLimit = 8;

// A JSON string of UTF-8 text.
std::string jsonString(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            static const char* const Hex = "0123456789abcdef";
            quoted += "\\u00";
            quoted += Hex[(c >> 4) & 0xF];
            quoted += Hex[c & 0xF];
        } else {
            quoted += c;
        }
    }
    return quoted + '"';
}

std::vector<std::string> splitCodes(const std::string& codes) {
    std::vector<std::string> list;
    for (std::size_t at = 0; at < codes.size();) {
        const std::size_t end = std::min(codes.find(' ', at), codes.size());
        list.push_back(codes.substr(at, end - at));
        at = end + 1;
    }
    return list;
}

void writeRow(std::ostream& out, bool json, const std::vector<std::string>& fields) {
    if (!json) {
        for (std::size_t i = 0; i < fields.size(); ++i)
            out << (i > 0 ? "\t" : "") << fields[i];
        out << '\n';
        return;
    }
    std::string codes;
    for (const std::string& code : splitCodes(fields[2]))
        codes += (codes.empty() ? "" : ",") + jsonString(code);
    out << "{\"Loc\":" << jsonString(fields[0]) << ",\"Pv\":" << jsonString(fields[1])
        << ",\"Cap\":[" << codes << "],\"Bil\":" << jsonString(fields[3])
        << ",\"Note\":" << jsonString(fields[4]) << "}\n";
}

// The names of localita.loc that a failed search of text suggests.
void writeSuggestions(const std::string& folder, const std::string& text, std::ostream& err) {
    RecordFile loc;
    if (!loc.open(folder + "/localita.loc", TLocalitaRec::Size))
        throw missingData(folder, LocalitiesMissing);
    const std::vector<int> records =
        suggestRecords(loc, TLocalitaRec::LocField, text, SuggestionLimit);
    if (records.empty())
        return;
    err << "Nessuna località comincia con " << cp1252ToUtf8(text) << ". Forse cercavi:\n";
    for (int record : records) {
        loc.seek(record);
        const auto bytes = loc.read();
        err << "  " << cp1252ToUtf8(viewField(bytes, TLocalitaRec::LocField)) << " ("
            << cp1252ToUtf8(viewField(bytes, TLocalitaRec::PvField)) << ")\n";
    }
}

} // namespace

int lookUp(const LookupRequest& request, std::ostream& out, std::ostream& err) {
    const QString text =
        QString::fromStdString(postalCapitals(request.text).value_or(request.text));
    LocalitySearch search(QString::fromStdString(request.folder));
    if (!search.hasLocalities())
        throw missingData(request.folder, LocalitiesMissing);
    search.openLocalities();
    PreparedMode prepared = search.prepareMode(request.mode);
    const SearchModeDef& def = SearchModes[request.mode];
    if (prepared.outcome() == PreparedMode::OrderingMissing)
        throw missingData(request.folder, def.orderingMissing);
    if (prepared.outcome() == PreparedMode::IndexMissing)
        throw missingData(request.folder, def.indexMissing);
    search.enterMode(std::move(prepared));

    const int found = search.fillMatches(text);
    if (found == 0) {
        if (request.mode == LocalityMode)
            writeSuggestions(request.folder, toDisk(text), err);
        return 0;
    }
    // Every code of a comune, read only when a row has no code of its own;
    // the whole directory only for another name of a comune, whose codes are
    // its comune's.
    std::optional<std::vector<std::vector<std::string>>> allCodes;
    std::optional<LocalityDirectory> directory;
    const LocalityRows& rows = search.rows();
    for (int i = 0; i < found; ++i) {
        std::string codes = rows.codes[i].toStdString();
        const auto record = static_cast<std::size_t>(rows.localities[i] - 1);
        if (codes.empty()) {
            if (!allCodes)
                allCodes = readCodes(request.folder, search.localityCount());
            if ((*allCodes)[record].empty() && !directory)
                directory.emplace(request.folder);
            const auto& own =
                directory ? directory->at(static_cast<int>(record)).codes : (*allCodes)[record];
            for (const std::string& code : own)
                codes += (codes.empty() ? "" : " ") + code;
        }
        writeRow(out, request.json,
                 {rows.names[i].toStdString(), rows.provinces[i].toStdString(), codes,
                  rows.secondNames[i].toStdString(), rows.notes[i].toStdString()});
    }
    return found;
}

} // namespace lumetra::cerca
