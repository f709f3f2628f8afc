#include "cerca/address_check.h"

#include "common/postal_capitals.h"
#include "common/zone_cities.h"

#include <algorithm>

namespace lumetra::cerca {
namespace {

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
    if (digits)
        code.insert(0, 5 - code.size(), '0');
    return code;
}

// Whether code is the generic code of a city whose postal code depends on the
// street, and comune that city: a comune of several codes that share the
// generic code's first three digits.
bool isGenericCityCode(const LocalityDirectory::Locality& comune, const std::string& code) {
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
    return postalCapitals(trimmed(text)).value_or(std::string());
}

AddressCheck::AddressCheck(const LocalityDirectory& localities,
                           const std::vector<std::pair<std::string, std::string>>& provinces)
    : localities_(localities) {
    for (const auto& [code, name] : provinces)
        provinceByName_.emplace(postalKey(name), code);
}

std::string AddressCheck::provinceCode(std::string_view text) const {
    std::string key = postalKey(text);
    if (key.size() <= 2)
        return key;
    const auto found = provinceByName_.find(key);
    return found == provinceByName_.end() ? key : found->second;
}

std::string AddressCheck::wrongCodeNote(const LocalityDirectory::Locality& comune,
                                        const std::string& code) const {
    if (isGenericCityCode(comune, code))
        return "codice generico di città: serve la via";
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
    for (int record : named)
        if (province.empty() || localities_.at(record).province == province)
            candidates.push_back(record);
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

    // The locality the code belongs to, or the first one of that name.
    const std::string code = normalCode(codeText);
    int chosen = candidates.front();
    for (int record : candidates)
        if (holds(localities_.at(record).codes, code)) {
            chosen = record;
            break;
        }
    const LocalityDirectory::Locality& locality = localities_.at(chosen);
    const LocalityDirectory::Locality& comune =
        locality.comune >= 0 ? localities_.at(locality.comune) : locality;
    Verdict verdict{{}, joined(locality.codes), {}};
    if (locality.comune >= 0 && !localities_.isSecondName(locality))
        verdict.note = "comune attuale: " + comune.name;
    if (code.empty()) {
        verdict.outcome = CodeMissing;
    } else if (holds(locality.codes, code)) {
        verdict.outcome = Ok;
    } else {
        verdict.outcome = CodeNotOfComune;
        const std::string why = wrongCodeNote(comune, code);
        verdict.note = verdict.note.empty() ? why : verdict.note + "; " + why;
    }
    return verdict;
}

} // namespace lumetra::cerca
