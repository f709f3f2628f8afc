#include "cerca/lookup.h"

#include "cerca/data_folder.h"
#include "cerca/locality_directory.h"
#include "common/cp1252.h"
#include "common/postal_capitals.h"
#include "common/records.h"
#include "common/zone_cities.h"
#include "locality/locality_lookup.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace lumetra::cerca {
namespace {

// Most localities suggested for a search that finds nothing, as many as the
// main window shows.
constexpr std::size_t SuggestionLimit = 5;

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

// What a search that finds nothing says, in the words of its mode, about the
// text it searched (UTF-8): in locality mode with the localities it probably
// meant, as the main window offers them ("NAME (PV)"); for the generic code
// of a city whose postal code depends on the street, whose it is.
void writeNothingFound(LocalityLookup& lookup, const SearchModeDef& def,
                       const std::string& searched, std::ostream& err) {
    err << def.nothingFound << searched;
    if (def.codeFromEntry) {
        const auto city = std::find_if(ZoneCities.begin(), ZoneCities.end(),
                                       [&](const ZoneCity& c) { return searched == c.cap; });
        if (city != ZoneCities.end()) {
            err << ": è il codice generico di " << city->name << ", serve la via.\n";
            return;
        }
    }
    const std::vector<SuggestedLocality> localities =
        def.suggestsNames ? lookup.suggest(utf8ToCp1252(searched).value_or(""), SuggestionLimit)
                          : std::vector<SuggestedLocality>{};
    if (localities.empty()) {
        err << ".\n";
        return;
    }
    err << ". Forse cercavi:\n";
    for (const SuggestedLocality& locality : localities)
        err << "  " << cp1252ToUtf8(locality.name) << " (" << cp1252ToUtf8(locality.province)
            << ")\n";
}

// The text to search: without the white space around it and, of several
// cells or lines, the first, as the main window's search box takes a
// pasted text.
std::string pastedText(std::string_view text) {
    static constexpr std::string_view White = " \t\n\r\v\f";
    auto trim = [](std::string_view t) {
        const std::size_t first = t.find_first_not_of(White);
        return first == std::string_view::npos
                   ? std::string_view{}
                   : t.substr(first, t.find_last_not_of(White) - first + 1);
    };
    const std::string_view around = trim(text);
    return std::string(
        trim(around.substr(0, std::min(around.find_first_of("\t\n\r\v\f"), around.size()))));
}

} // namespace

int lookUp(const LookupRequest& request, std::ostream& out, std::ostream& err) {
    LocalityLookup lookup(request.folder);
    if (!lookup.hasLocalities())
        throw missingData(request.folder, LocalitiesMissing);
    lookup.openLocalities();
    PreparedMode prepared = lookup.prepareMode(request.mode);
    const SearchModeDef& def = SearchModes[request.mode];
    if (prepared.outcome() == PreparedMode::OrderingMissing)
        throw missingData(request.folder, def.orderingMissing);
    if (prepared.outcome() == PreparedMode::IndexMissing)
        throw missingData(request.folder, def.indexMissing);
    lookup.enterMode(std::move(prepared));
    const std::string given = pastedText(request.text);
    const std::string searched = postalCapitals(given).value_or(given);
    // A text that Windows-1252 cannot write, which no search box takes,
    // begins nothing.
    const std::optional<std::string> disk = utf8ToCp1252(searched);
    if (!disk) {
        writeNothingFound(lookup, def, searched, err);
        return 0;
    }
    const std::string& text = *disk;

    // Every code of a comune, read only when a row has no code of its own;
    // the whole directory only for another name of a comune.
    std::optional<LocalityCodes> allCodes;
    std::optional<LocalityDirectory> directory;
    const int found = lookup.forEachMatch(text, [&](const LocalityEntry& entry) {
        std::string codes(entry.cap);
        const int record = entry.locality - 1;
        if (codes.empty()) {
            if (!allCodes)
                allCodes.emplace(request.folder, lookup.localityCount());
            codes = allCodes->of(record);
            // Another name of a comune has the codes of its comune.
            if (codes.empty()) {
                if (!directory)
                    directory.emplace(request.folder);
                for (const std::string& code : directory->at(record).codes)
                    codes += (codes.empty() ? "" : " ") + code;
            }
        }
        auto field = [&](ShortField at) { return cp1252ToUtf8(viewField(entry.record, at)); };
        writeRow(out, request.json,
                 {field(TLocalitaRec::LocField), field(TLocalitaRec::PvField), codes,
                  field(TLocalitaRec::BilField), field(TLocalitaRec::NoteField)});
    });
    if (found == 0)
        writeNothingFound(lookup, def, searched, err);
    return found;
}

} // namespace lumetra::cerca
