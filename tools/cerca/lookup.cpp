#include "cerca/lookup.h"

#include "cerca/data_folder.h"
#include "cerca/locality_directory.h"
#include "common/cp1252.h"
#include "common/postal_capitals.h"
#include "common/records.h"
#include "locality/locality_lookup.h"

#include <optional>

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

// The localities a failed search of text suggests, as the main window
// offers them: "NAME (PV)".
void writeSuggestions(LocalityLookup& lookup, const std::string& text, std::ostream& err) {
    const std::vector<SuggestedLocality> localities = lookup.suggest(text, SuggestionLimit);
    if (localities.empty())
        return;
    err << "Nessuna località comincia con " << cp1252ToUtf8(text) << ". Forse cercavi:\n";
    for (const SuggestedLocality& locality : localities)
        err << "  " << cp1252ToUtf8(locality.name) << " (" << cp1252ToUtf8(locality.province)
            << ")\n";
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
    // A text that Windows-1252 cannot write, which no search box takes,
    // begins nothing.
    const std::optional<std::string> disk =
        utf8ToCp1252(postalCapitals(request.text).value_or(request.text));
    if (!disk)
        return 0;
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
    if (found == 0 && def.suggestsNames)
        writeSuggestions(lookup, text, err);
    return found;
}

} // namespace lumetra::cerca
