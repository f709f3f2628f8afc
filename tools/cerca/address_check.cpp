/*
 * Judges one address row: check() turns the comune name into its postal key and looks it up in the
 * directory's name table. It then narrows the records of that name by the province that
 * provinceCode() derives, and picks one record by the written postal code. That code is compared
 * with the record's own codes and, through frazioniWith(), with its frazioni's codes. A code that
 * fits neither gets its reason from wrongCodeNote(). The only state is the directory reference and
 * the province-name map built in the constructor, which check() only reads.
 */
#include "cerca/address_check.h"

#include "common/postal_capitals.h"
#include "common/zone_cities.h"

#include <algorithm>

namespace lumetra::cerca {
namespace {

// Only spaces and tabs are stripped; a text of nothing else gives an empty view.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string joined(const std::vector<std::string>& codes) {
    std::string text;
    for (const std::string& code : codes) {
        if (!text.empty())
            text += ' ';
        text += code;
    }
    return text;
}

std::string joinedNames(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

bool holds(const std::vector<std::string>& codes, const std::string& code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// A postal code as a spreadsheet may have kept it: a number that lost its
// leading zeros gets them back.
std::string normalCode(std::string_view text) {
    std::string code(trimmed(text));
    const bool digits =
        !code.empty() && code.size() < 5 &&
        std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
    // Only one to four digits are padded: "187" becomes "00187", while "A100", "" and "123456"
    // come back only trimmed.
    if (digits)
        code.insert(0, 5 - code.size(), '0');
    return code;
}

// Whether code is the generic code of a city whose postal code depends on the
// street, and comune that city: a comune of several codes that share the
// generic code's first three digits.
bool isGenericCityCode(const LocalityDirectory::Locality& comune, const std::string& code) {
    // A comune of one code has no street-dependent codes, so none of its codes is generic.
    if (comune.codes.size() < 2)
        return false;
    return std::any_of(ZoneCities.begin(), ZoneCities.end(), [&](const ZoneCity& city) {
        return code == city.cap &&
               std::any_of(comune.codes.begin(), comune.codes.end(), [&](const std::string& own) {
                   return own.compare(0, 3, code, 0, 3) == 0;
               });
    });
}

} // namespace

std::string postalKey(std::string_view text) {
    // A text that is not UTF-8 gives the empty key: check() then reports no comune found, and
    // provinceCode() applies no province filter.
    return postalCapitals(trimmed(text)).value_or(std::string());
}

AddressCheck::AddressCheck(const LocalityDirectory& localities,
                           const std::vector<std::pair<std::string, std::string>>& provinces)
    : localities_(localities) {
    // emplace keeps the first code of a name that the table holds twice; keys are in the same
    // postal form as the texts looked up.
    for (const auto& [code, name] : provinces)
        provinceByName_.emplace(postalKey(name), code);
}

std::string AddressCheck::provinceCode(std::string_view text) const {
    std::string key = postalKey(text);
    // Two bytes or fewer is taken as a code already; the empty key passes through and means no
    // province filter in check().
    if (key.size() <= 2)
        return key;
    const auto found = provinceByName_.find(key);
    // An unknown name returns its own key, which check() then compares with the localities'
    // provinces as it stands.
    return found == provinceByName_.end() ? key : found->second;
}

std::vector<std::string> AddressCheck::frazioniWith(const LocalityDirectory::Locality& comune,
                                                    const std::string& code) const {
    const LocalityDirectory::Locality& owner =
        comune.comune >= 0 ? localities_.at(comune.comune) : comune;
    std::vector<std::string> names;
    // A frazione gets none, so check() judges a frazione's code only against its own codes.
    if (comune.frazioneOf >= 0)
        return names;
    for (int record : owner.frazioni)
        if (holds(localities_.at(record).codes, code))
            names.push_back(localities_.at(record).name);
    return names;
}

std::string AddressCheck::wrongCodeNote(const LocalityDirectory::Locality& comune,
                                        const std::string& code) const {
    // Checked before the directory-wide lookup, so a generic city code gets its own note whether
    // or not a locality is listed under it.
    if (isGenericCityCode(comune, code))
        return "codice generico di città: serve la via";
    // Only a frazione written with its comune's own code comes here with one.
    if (!comune.frazioni.empty() && holds(comune.codes, code))
        return "cap del comune " + comune.name + ", non della frazione";
    // Any code of any locality in locacap.cod, frazioni included.
    if (localities_.hasCode(code))
        return "cap di un altro comune";
    return "cap di nessun comune";
}

Verdict AddressCheck::check(std::string_view comuneText, std::string_view provinceText,
                            std::string_view codeText) const {
    const std::string name = postalKey(comuneText);
    const std::span<const int> named =
        name.empty() ? std::span<const int>() : localities_.named(name);
    if (named.empty())
        return {std::string(ComuneNotFound), {}, {}};

    const std::string province = provinceCode(provinceText);
    std::vector<int> candidates;
    // With no province given, every record of the name stays a candidate.
    for (int record : named)
        if (province.empty() || localities_.at(record).province == province)
            candidates.push_back(record);
    // Every record of the name is in another province: the answer lists all their codes and
    // provinces with repeats, so two records in one province name it twice.
    if (candidates.empty()) {
        std::vector<std::string> provinces;
        std::vector<std::string> codes;
        for (int record : named) {
            provinces.push_back(localities_.at(record).province);
            const auto& own = localities_.at(record).codes;
            codes.insert(codes.end(), own.begin(), own.end());
        }
        return {std::string(OtherProvince), joined(codes),
                "provincia del comune: " + joined(provinces)};
    }

    // The locality the code belongs to, else the one whose frazione it
    // belongs to, else the first one of that name.
    const std::string code = normalCode(codeText);
    const auto ownCode = std::find_if(candidates.begin(), candidates.end(), [&](int record) {
        return holds(localities_.at(record).codes, code);
    });
    const auto frazioneCode = std::find_if(candidates.begin(), candidates.end(), [&](int record) {
        return !frazioniWith(localities_.at(record), code).empty();
    });
    // Preference order: for records A and B where only B's frazione holds the code, B is picked;
    // with no hit in either search, the first candidate is taken.
    const int chosen = ownCode != candidates.end()        ? *ownCode
                       : frazioneCode != candidates.end() ? *frazioneCode
                                                          : candidates.front();
    const LocalityDirectory::Locality& locality = localities_.at(chosen);
    // An alias and a frazione both answer for their comune's record in notes and in
    // wrongCodeNote(); any other locality is its own comune.
    const int comuneRecord = locality.comune >= 0 ? locality.comune : locality.frazioneOf;
    const LocalityDirectory::Locality& comune =
        comuneRecord >= 0 ? localities_.at(comuneRecord) : locality;
    Verdict verdict{{}, joined(locality.codes), {}};
    // A former name gets the current comune's name; a name in another language is the comune
    // itself and gets no note.
    if (locality.comune >= 0 && !localities_.isSecondName(locality))
        verdict.note = "comune attuale: " + comune.name;
    if (locality.frazioneOf >= 0)
        verdict.note = "frazione di " + comune.name;
    // Empty for a frazione, so its code is judged only against the frazione's own codes.
    const std::vector<std::string> frazioni = frazioniWith(locality, code);
    if (code.empty()) {
        verdict.outcome = CodeMissing;
    } else if (holds(locality.codes, code)) {
        verdict.outcome = Ok;
    } else if (!frazioni.empty()) {
        verdict.outcome = Ok;
        const std::string whose =
            (frazioni.size() == 1 ? "cap della frazione " : "cap delle frazioni ") +
            joinedNames(frazioni);
        verdict.note = verdict.note.empty() ? whose : verdict.note + "; " + whose;
    } else {
        verdict.outcome = CodeNotOfComune;
        const std::string why = wrongCodeNote(comune, code);
        // Appended after any alias or frazione note with "; ".
        verdict.note = verdict.note.empty() ? why : verdict.note + "; " + why;
    }
    return verdict;
}

} // namespace lumetra::cerca
