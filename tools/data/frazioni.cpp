/*
 * Turns GeoNames place rows into frazioni, extra localities each attached to a comune of the
 * locality list. Placer indexes the comuni by name keys and postal codes, then gives every
 * province a region, taken from GeoNames or, for provinces GeoNames lacks, inferred from the rows.
 * run() takes the rows in two passes: rows that name a comune give that comune its mean position
 * and its former codes, and only after that is every other row placed. A row goes to a comune
 * holding its code, or else to the nearest comune of its provinces. Same-named places of one
 * comune are merged, each frazione becomes a Locality with a note from frazioneNote(), and
 * addFrazioni() adds them only while the file limits hold.
 */
#include "data/frazioni.h"

#include "common/cp1252.h"
#include "common/data_files.h"
#include "common/postal_capitals.h"
#include "common/zone_cities.h"
#include "data/data_counts.h"
#include "data/text_rules.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <set>

namespace lumetra::data {
namespace {

// The articles and prepositions that one source writes and another leaves
// out of a name ("Reggio Calabria", "Reggio di Calabria").
const std::set<std::string, std::less<>> LinkingWords = {
    "A",     "AGLI",  "AI",    "AL",    "ALL",   "ALLA",  "ALLE",  "ALLO",  "D",    "DA",   "DEGLI",
    "DEI",   "DEL",   "DELL",  "DELLA", "DELLE", "DELLO", "DI",    "E",     "ED",   "GLI",  "I",
    "IL",    "IN",    "L",     "LA",    "LE",    "LO",    "NEGLI", "NEI",   "NEL",  "NELL", "NELLA",
    "NELLE", "NELLO", "SUGLI", "SUI",   "SUL",   "SULL",  "SULLA", "SULLE", "SULLO"};

// A letter or digit of a name in the postal form (Windows-1252): what is
// compared; everything else (spaces, apostrophes, hyphens, dots, slashes)
// only separates words.
bool isWordByte(unsigned char c) {
    // ASCII letters and digits are word bytes.
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    switch (c) {
    case 0x8A: // S caron
    case 0x8C: // OE
    case 0x8E: // Z caron
    case 0x9F: // Y diaeresis
        return true;
    default:
        // Any other byte below 0xC0, such as a space, an apostrophe or a hyphen, separates words.
        return c >= 0xC0 && c != 0xD7 && c != 0xF7;
    }
}

std::vector<std::string> wordsOf(std::string_view name) {
    std::vector<std::string> words;
    std::string word;
    for (char c : name) {
        // Runs of word bytes become words: "SANT'ANNA" gives "SANT" and "ANNA".
        if (isWordByte(static_cast<unsigned char>(c))) {
            word += c;
        } else if (!word.empty()) {
            words.push_back(std::move(word));
            word.clear();
        }
    }
    if (!word.empty())
        words.push_back(std::move(word));
    return words;
}

// The texts under which two spellings of a name are the same name: its
// words joined, and the same without the linking words.
std::vector<std::string> nameKeys(std::string_view name) {
    // plain joins every word; loose leaves out the linking words. "REGGIO DI CALABRIA" gives
    // "REGGIODICALABRIA" and "REGGIOCALABRIA", and "REGGIO CALABRIA" gives "REGGIOCALABRIA", so
    // the two spellings share a key.
    std::string plain;
    std::string loose;
    for (const auto& word : wordsOf(name)) {
        plain += word;
        if (!LinkingWords.contains(word))
            loose += word;
    }
    if (plain.empty())
        return {};
    // A name made only of linking words, such as "LA", keeps only its plain key; a name with no
    // words at all has no key.
    if (loose.empty() || loose == plain)
        return {plain};
    return {plain, loose};
}

// The key under which places are the same place: the name without its
// linking words.
std::string placeKey(std::string_view name) {
    // Callers pass only names with at least one word: placeRow() checks nameKeys() before it calls
    // this, since back() needs a key.
    return nameKeys(name).back();
}

struct Comune {
    const Locality* locality;
    double latitudeSum = 0;
    double longitudeSum = 0;
    // A comune's position is the mean of these rows, so latitude() and longitude() are used only
    // when hasPosition() is true.
    int rows = 0; // GeoNames' rows that name it

    bool hasPosition() const { return rows > 0; }
    double latitude() const { return latitudeSum / rows; }
    double longitude() const { return longitudeSum / rows; }
    bool hasCode(const std::string& code) const {
        const auto& caps = locality->caps;
        return std::find(caps.begin(), caps.end(), code) != caps.end();
    }
    const std::string& province() const { return locality->rec.Pv; }
};

// The square of an equirectangular distance: enough to tell the nearer of
// two comuni a few kilometres apart.
double distance2(double latitudeA, double longitudeA, double latitudeB, double longitudeB) {
    // Degrees become radians for the cosine, which shrinks a longitude difference by the latitude.
    // Squares order the same way as distances, so no square root is taken.
    const double meanLatitude = (latitudeA + latitudeB) / 2 * std::numbers::pi / 180;
    const double dx = (longitudeA - longitudeB) * std::cos(meanLatitude);
    const double dy = latitudeA - latitudeB;
    return dx * dx + dy * dy;
}

std::string joined(const std::vector<std::string>& codes, std::string_view separator) {
    std::string text;
    for (const auto& code : codes) {
        if (!text.empty())
            text += separator;
        text += code;
    }
    return text;
}

// A place on its way to becoming a frazione.
struct Frazione {
    std::string name; // postal form, Windows-1252
    int comune;
    // A sorted set without duplicates, so that front() and back() of the copied codes are the
    // lowest and the highest.
    std::set<std::string> codes;
};

class Placer {
public:
    Placer(const std::vector<Locality>& localities, const std::vector<TProvinciaRec>& provinces,
           const std::vector<GeoNamesPlace>& places)
        : places_(places) {
        for (const auto& province : provinces)
            provinces_.insert(province.Pv);
        // findRegions() looks names up through names_ and codes through comuni_, so indexComuni()
        // must run first.
        indexComuni(localities);
        findRegions();
    }

    Frazioni run() {
        Frazioni result;
        result.report.rows = places_.size();
        std::vector<const GeoNamesPlace*> others;
        // Every row naming a comune is taken before any other row is placed, so that each comune's
        // position and former codes are complete when placing by nearness begins.
        for (const auto& place : places_) {
            if (auto comune = namedComune(place)) {
                ++result.report.comuni;
                takeComuneRow(place, *comune);
            } else {
                others.push_back(&place);
            }
        }
        for (const GeoNamesPlace* place : others)
            placeRow(*place, result.report);
        for (const auto& frazione : frazioni_) {
            const Locality& comune = *comuni_[static_cast<std::size_t>(frazione.comune)].locality;
            std::vector<std::string> codes(frazione.codes.begin(), frazione.codes.end());
            // A single code also fills the record's own code field; several codes leave it empty
            // and appear only in the note.
            Locality locality{{frazione.name, comune.rec.Pv, "", codes.size() == 1 ? codes[0] : "",
                               comune.rec.Loc, frazioneNote(comune.rec.Loc, codes)},
                              codes,
                              false};
            result.report.codes += codes.size();
            result.localities.push_back(std::move(locality));
        }
        result.report.frazioni = result.localities.size();
        return result;
    }

private:
    // Every locality's name in its province, leading to its comune (-1 for
    // another name of a comune not in the list), and each comune's codes.
    void indexComuni(const std::vector<Locality>& localities) {
        std::map<std::pair<std::string, std::string>, int> byName; // Pv, Loc
        for (const auto& locality : localities) {
            // Other names of comuni and localities without a province are not comuni. emplace
            // keeps the first index when a province repeats a name.
            if (locality.alias || locality.rec.Pv.empty())
                continue;
            byName.emplace(std::pair(locality.rec.Pv, locality.rec.Loc),
                           static_cast<int>(comuni_.size()));
            // comuni_ points into localities. addFrazioni() adds its new localities only after
            // run() has returned, so these pointers are not used after the vector grows.
            comuni_.push_back({&locality});
        }
        for (std::size_t i = 0; i < comuni_.size(); ++i)
            for (const auto& code : comuni_[i].locality->caps)
                byCode_[code].push_back(static_cast<int>(i));
        for (const auto& locality : localities) {
            if (locality.rec.Pv.empty())
                continue;
            int comune = -1;
            if (!locality.alias) {
                // Every locality that is not another name and has a province was put into byName
                // in the loop above, so at() finds it.
                comune = byName.at({locality.rec.Pv, locality.rec.Loc});
            } else {
                // Another name of a comune has the comune's name as its
                // second line.
                auto found = byName.find({locality.rec.Pv, locality.rec.Bil});
                if (found != byName.end())
                    comune = found->second;
            }
            // emplace keeps the first comune found for a key, so a later locality of the same
            // province and key does not replace it.
            for (auto& key : nameKeys(locality.rec.Loc))
                names_.emplace(std::pair(locality.rec.Pv, std::move(key)), comune);
        }
    }

    // The region of each province: GeoNames gives it for the provinces it
    // knows; a province made since is in the region of the places GeoNames
    // gives under its comuni's names and codes.
    void findRegions() {
        std::map<std::string, std::map<std::string, int>> counts; // Pv → region → rows
        std::set<std::string> known;
        for (const auto& place : places_)
            known.insert(place.province);
        // Provinces of the table that no GeoNames row names are taken as made since.
        for (const auto& province : provinces_)
            if (!known.contains(province))
                newProvinces_.insert(province);
        for (const auto& place : places_)
            if (provinces_.contains(place.province))
                ++counts[place.province][place.region];
        for (const auto& place : places_) {
            for (const auto& province : newProvinces_) {
                const auto comune = comuneNamed(province, place);
                // A row counts for a new province only when it names one of that province's comuni
                // and its code is one of that comune's codes.
                if (comune && *comune >= 0 &&
                    comuni_[static_cast<std::size_t>(*comune)].hasCode(place.code))
                    ++counts[province][place.region];
            }
        }
        for (const auto& [province, regions] : counts) {
            // max_element keeps the first of equal counts, so a tie goes to the region first in
            // the map's order.
            auto most = std::max_element(regions.begin(), regions.end(),
                                         [](auto& a, auto& b) { return a.second < b.second; });
            regions_[province] = most->first;
        }
    }

    // The provinces a place may lie in now, its own first.
    std::vector<std::string> provincesOf(const GeoNamesPlace& place) const {
        std::vector<std::string> provinces;
        // For a province that exists, the only others added are new provinces of the same region.
        // For a row whose province is no longer in the table, every province of its region is
        // added.
        const bool exists = provinces_.contains(place.province);
        if (exists)
            provinces.push_back(place.province);
        for (const auto& [province, region] : regions_)
            if (region == place.region && province != place.province &&
                (!exists || newProvinces_.contains(province)))
                provinces.push_back(province);
        return provinces;
    }

    // The comune (or -1, another name of one not in the list) that a place
    // of province is named after, by its whole name or the first of the
    // names it gives separated by a slash ("Wengen/La Val").
    std::optional<int> comuneNamed(const std::string& province, const GeoNamesPlace& place) const {
        // A name that cannot be put in postal capitals, or converted to Windows-1252, is looked up
        // as written.
        const auto form = postalCapitals(place.name).value_or(place.name);
        std::vector<std::string> keys = nameKeys(utf8ToCp1252(form).value_or(form));
        if (const auto slash = form.find('/'); slash != std::string::npos) {
            const auto first = form.substr(0, slash);
            for (auto& key : nameKeys(utf8ToCp1252(first).value_or(first)))
                keys.push_back(std::move(key));
        }
        // The whole name's keys are tried before those of the part before the slash, and the first
        // key found decides.
        for (const auto& key : keys) {
            auto found = names_.find({province, key});
            if (found != names_.end())
                return found->second;
        }
        return std::nullopt;
    }

    std::optional<int> namedComune(const GeoNamesPlace& place) const {
        for (const auto& province : provincesOf(place))
            if (auto comune = comuneNamed(province, place))
                return comune;
        return std::nullopt;
    }

    // A place that is a comune gives it its position, and its code, when the
    // comune does not have it, is the comune's former code.
    void takeComuneRow(const GeoNamesPlace& place, int index) {
        // -1 is another name of a comune not in the list: the row counts as a comune in the report
        // but gives nothing.
        if (index < 0)
            return;
        Comune& comune = comuni_[static_cast<std::size_t>(index)];
        comune.latitudeSum += place.latitude;
        comune.longitudeSum += place.longitude;
        ++comune.rows;
        // A generic code is not recorded as a former one. The key is GeoNames' province, the same
        // one placeRow() looks up.
        if (!comune.hasCode(place.code) && !isGenericCode(place.code, provincesOf(place)))
            formerCodes_.insert({place.province, place.code});
    }

    bool anyHasCode(const std::string& code, const std::vector<std::string>& provinces) const {
        auto found = byCode_.find(code);
        if (found == byCode_.end())
            return false;
        return std::any_of(found->second.begin(), found->second.end(), [&](int i) {
            const auto& province = comuni_[static_cast<std::size_t>(i)].province();
            return std::find(provinces.begin(), provinces.end(), province) != provinces.end();
        });
    }

    // xx100, or a street-directory city's generic code (30170), standing for
    // a comune of these provinces that has several codes with its first
    // three digits and not this one.
    bool isGenericCode(const std::string& code, const std::vector<std::string>& provinces) const {
        // Any code ending in 00 counts here. It is generic only when no comune of these provinces
        // has it, and some comune of these provinces with more than one code has a code with the
        // same first three digits. For example, 10100 is generic when a comune has 10121 and 10122
        // and none has 10100.
        const bool generic = code.ends_with("00") ||
                             std::any_of(ZoneCities.begin(), ZoneCities.end(),
                                         [&](const ZoneCity& city) { return code == city.cap; });
        if (!generic || anyHasCode(code, provinces))
            return false;
        return std::any_of(comuni_.begin(), comuni_.end(), [&](const Comune& comune) {
            const auto& caps = comune.locality->caps;
            return caps.size() > 1 &&
                   std::find(provinces.begin(), provinces.end(), comune.province()) !=
                       provinces.end() &&
                   std::any_of(caps.begin(), caps.end(), [&](const std::string& own) {
                       return own.compare(0, 3, code, 0, 3) == 0;
                   });
        });
    }

    // The nearest of these comuni that has a position; without any, the
    // first when `orFirst`.
    std::optional<int> nearest(const GeoNamesPlace& place, const std::vector<int>& candidates,
                               bool orFirst) const {
        std::optional<int> best;
        double bestDistance = 0;
        for (int i : candidates) {
            const Comune& comune = comuni_[static_cast<std::size_t>(i)];
            if (!comune.hasPosition())
                continue;
            const double d =
                distance2(place.latitude, place.longitude, comune.latitude(), comune.longitude());
            // A strict comparison keeps the earlier candidate when two distances are equal.
            if (!best || d < bestDistance) {
                best = i;
                bestDistance = d;
            }
        }
        // With orFirst a row still goes to a comune that holds its code even when no such comune
        // has a position.
        if (!best && orFirst && !candidates.empty())
            best = candidates.front();
        return best;
    }

    void placeRow(const GeoNamesPlace& place, FrazioniReport& report) {
        // When postalCapitals fails, the name becomes empty here, so the row is counted as
        // unwritable.
        const auto form = utf8ToCp1252(postalCapitals(place.name).value_or(std::string()));
        if (!form || form->empty() ||
            form->size() > static_cast<std::size_t>(TLocalitaRec::LocField.capacity) ||
            hasControlByte(*form) || hasLowerCase(*form) || nameKeys(*form).empty()) {
            ++report.unwritableNames;
            return;
        }
        const auto provinces = provincesOf(place);
        if (isGenericCode(place.code, provinces)) {
            ++report.genericCodes;
            return;
        }
        std::optional<int> comune;
        // Provinces are tried in provincesOf()'s order, the row's own first; the first province
        // with a comune holding the code decides.
        for (const auto& province : provinces) {
            std::vector<int> withCode;
            if (auto found = byCode_.find(place.code); found != byCode_.end())
                for (int i : found->second)
                    if (comuni_[static_cast<std::size_t>(i)].province() == province)
                        withCode.push_back(i);
            comune = nearest(place, withCode, true);
            if (comune)
                break;
        }
        const bool byCode = comune.has_value();
        if (!comune) {
            // A former code is checked only after no comune was found with the code.
            if (formerCodes_.contains({place.province, place.code})) {
                ++report.formerCodes;
                return;
            }
            std::vector<int> inProvinces;
            for (std::size_t i = 0; i < comuni_.size(); ++i)
                if (std::find(provinces.begin(), provinces.end(), comuni_[i].province()) !=
                    provinces.end())
                    inProvinces.push_back(static_cast<int>(i));
            // Without orFirst, provinces whose comuni have no position give no comune, and the row
            // is counted as without one.
            comune = nearest(place, inProvinces, false);
        }
        if (!comune) {
            ++report.withoutComune;
            return;
        }
        const Comune& chosen = comuni_[static_cast<std::size_t>(*comune)];
        // The comune's name goes into the frazione's record in the field sized by BilField, so a
        // longer name cannot be written.
        if (chosen.locality->rec.Loc.size() >
            static_cast<std::size_t>(TLocalitaRec::BilField.capacity)) {
            ++report.longComuneNames;
            return;
        }
        ++(byCode ? report.placedByCode : report.placedByNearness);
        if (chosen.province() != place.province)
            ++report.movedProvince;
        // Places of one comune with the same key merge: "CASE DI SOPRA" and "CASE SOPRA" give one
        // frazione with the first spelling and both codes.
        auto [it, added] = placeIndex_.try_emplace({*comune, placeKey(*form)}, frazioni_.size());
        if (added)
            frazioni_.push_back({*form, *comune, {}});
        else
            ++report.merged;
        frazioni_[it->second].codes.insert(place.code);
    }

    const std::vector<GeoNamesPlace>& places_;
    std::set<std::string> provinces_;    // those of the province table
    std::set<std::string> newProvinces_; // those GeoNames has no row for
    std::map<std::string, std::string> regions_;
    std::vector<Comune> comuni_;
    std::map<std::string, std::vector<int>> byCode_;
    std::map<std::pair<std::string, std::string>, int> names_;  // Pv, name key → comune
    std::set<std::pair<std::string, std::string>> formerCodes_; // GeoNames' Pv, code
    std::vector<Frazione> frazioni_;
    std::map<std::pair<int, std::string>, std::size_t> placeIndex_;
};

} // namespace

std::string frazioneNote(const std::string& comune, const std::vector<std::string>& codes) {
    const auto capacity = static_cast<std::size_t>(TLocalitaRec::NoteField.capacity);
    std::vector<std::string> codeTexts;
    // With several codes, the note tries the full list and then the range from the lowest code to
    // the highest.
    if (codes.size() > 1) {
        codeTexts.push_back("CAP " + joined(codes, " "));
        codeTexts.push_back("CAP DA " + codes.front() + " A " + codes.back());
    } else {
        codeTexts.emplace_back();
    }
    // Heads go from the longest to the shortest, and each is tried with every code text. The first
    // note that fits the field is returned. For comune X and codes 10010 and 10020, the first try
    // is "FRAZIONE DI X CAP 10010 10020".
    for (const std::string& head :
         {"FRAZIONE DI " + comune, "FRAZ. DI " + comune, std::string("FRAZIONE")})
        for (const auto& codeText : codeTexts) {
            std::string note = head;
            if (!codeText.empty())
                note.append(" ").append(codeText);
            if (note.size() <= capacity)
                return note;
        }
    // When nothing fits, the note is the last code text: the range for several codes, and empty
    // for one.
    return codeTexts.back();
}

Frazioni placeFrazioni(const std::vector<GeoNamesPlace>& places,
                       const std::vector<Locality>& localities,
                       const std::vector<TProvinciaRec>& provinces) {
    return Placer(localities, provinces, places).run();
}

FrazioniReport addFrazioni(const std::filesystem::path& file, const std::string& label,
                           Sources& sources, std::vector<std::string>& errors) {
    const auto places = readGeoNames(file, label, errors);
    // Any error in the list, including one there before the call, stops here with an empty report.
    if (!errors.empty())
        return {};
    Frazioni frazioni = placeFrazioni(places, sources.localities, sources.provinces);
    std::size_t capEntries = 0;
    for (const auto& locality : sources.localities)
        capEntries += locality.caps.size();
    const std::size_t localities = sources.localities.size() + frazioni.localities.size();
    capEntries += frazioni.report.codes;
    const auto limit = static_cast<std::size_t>(MaxRecords);
    // Both counts include the frazioni, and exceeding either limit adds none of them; the report
    // is still returned for the summary.
    if (localities > limit || capEntries > limit) {
        errors.push_back(label + ": con le " + std::to_string(frazioni.localities.size()) +
                         " frazioni le località sarebbero " + std::to_string(localities) +
                         " e le voci per C.A.P. " + std::to_string(capEntries) +
                         ", ne stanno al massimo " + std::to_string(MaxRecords) +
                         " per file: nessuna frazione aggiunta");
        return frazioni.report;
    }
    for (auto& locality : frazioni.localities)
        sources.localities.push_back(std::move(locality));
    return frazioni.report;
}

std::vector<std::string> describeFrazioni(const FrazioniReport& r) {
    std::vector<std::string> lines;
    lines.push_back("Frazioni e località aggiunte da GeoNames: " + std::to_string(r.frazioni) +
                    ", con " + counted(r.codes, "voce", "voci") + " per C.A.P., da " +
                    counted(r.rows, "riga", "righe") + " del file:");
    // Counts of zero print no line.
    auto line = [&](std::size_t count, const char* what) {
        if (count > 0)
            lines.push_back(std::string("  ") + what + ": " + std::to_string(count));
    };
    line(r.placedByCode, "righe poste nel comune che ha il loro C.A.P.");
    line(r.placedByNearness,
         "righe con un C.A.P. che nessun comune ha, poste nel comune più vicino");
    line(r.movedProvince,
         "righe poste in una provincia diversa da quella di GeoNames (province nuove o soppresse)");
    line(r.merged, "righe unite a una località dello stesso nome e comune");
    line(r.comuni, "scartate perché sono comuni (o altri nomi di comuni) della loro provincia");
    line(r.genericCodes, "scartate per il C.A.P. generico di un comune con più C.A.P.");
    line(r.formerCodes, "scartate per un C.A.P. che un comune aveva prima e nessuno ha ora");
    line(r.unwritableNames, "scartate perché il nome non si può scrivere nel campo (39 caratteri "
                            "stampabili di Windows-1252)");
    line(r.longComuneNames,
         "scartate perché il nome del comune non sta nella seconda riga (33 caratteri)");
    line(r.withoutComune, "scartate perché la provincia non ha un comune in cui porle");
    return lines;
}

} // namespace lumetra::data
