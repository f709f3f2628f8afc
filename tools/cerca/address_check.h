#pragma once

#include "cerca/locality_directory.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lumetra::cerca {

// What the check says of an address: its outcome (`esito`), the codes of its
// comune (`cap_validi`, separated by spaces) and a note (`nota`).
struct Verdict {
    std::string outcome;
    std::string validCodes;
    std::string note;
};

// The outcomes, as the added column writes them.
inline constexpr std::string_view Ok = "ok";
inline constexpr std::string_view CodeNotOfComune = "cap non del comune";
inline constexpr std::string_view ComuneNotFound = "comune non trovato";
inline constexpr std::string_view OtherProvince = "provincia diversa";
inline constexpr std::string_view CodeMissing = "cap mancante";

// Checks the comune, province and postal code of an address against the
// localities of a data folder. The comune is taken in its postal capital
// form (accents and case as anyone writes them); the province by its code or
// its name in the province table; a code of fewer than five digits gets back
// the leading zeros a spreadsheet drops from a number.
class AddressCheck {
public:
    // provinces: the province table's codes and names (UTF-8), which may be
    // empty.
    AddressCheck(const LocalityDirectory& localities,
                 const std::vector<std::pair<std::string, std::string>>& provinces);

    Verdict check(std::string_view comune, std::string_view province, std::string_view code) const;

private:
    // The province code a text names: itself when it is two letters, else
    // the code of the province of that name; the text when it names none.
    std::string provinceCode(std::string_view text) const;
    // The names of the frazioni of comune (a comune, or another name of one)
    // found under code, in file order.
    std::vector<std::string> frazioniWith(const LocalityDirectory::Locality& comune,
                                          const std::string& code) const;
    // The note for a code that is not the comune's.
    std::string wrongCodeNote(const LocalityDirectory::Locality& comune,
                              const std::string& code) const;

    const LocalityDirectory& localities_;
    std::unordered_map<std::string, std::string> provinceByName_; // postal form → code
};

// The postal capital form of a text without the spaces around it; empty when
// it is not UTF-8.
std::string postalKey(std::string_view text);

} // namespace lumetra::cerca
