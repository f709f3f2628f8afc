#pragma once

#include "cerca/address_check.h"

#include <array>
#include <cstddef>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace lumetra::cerca {

// An address list that cannot be checked: a file that cannot be read, a
// header without the columns needed, a CSV syntax error. The message names
// the file.
class ListError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How many rows of each outcome a list held, in the order of Outcomes.
inline constexpr std::array<std::string_view, 5> Outcomes{Ok, CodeNotOfComune, ComuneNotFound,
                                                          OtherProvince, CodeMissing};
struct ListSummary {
    std::array<std::size_t, Outcomes.size()> counts{};

    std::size_t rows() const;
    bool allOk() const { return rows() == counts[0]; }
    // "12 indirizzi controllati: 7 ok, 2 cap non del comune, ..." (the
    // outcomes that occur after ok).
    std::string text() const;
};

// The path that names standard input as the list.
inline constexpr std::string_view StandardInput = "-";

// The list's name in messages: its path, or "(standard input)".
std::string listName(const std::string& path);

// Checks the address list in the CSV file at path (standard input for "-";
// a pipe or a FIFO is read as a file is), a row at a time, and
// writes its rows to out with the columns esito, cap_validi and nota added.
// The columns of the comune, the province and the postal code are found by
// their header names (comune, località or città; provincia, prov or pv; cap;
// in any case, with or without accents); the province column may be missing.
// The file is UTF-8, with or without a byte order mark, its fields separated
// by commas or semicolons (whichever the header holds more of), RFC 4180
// quoting; the output keeps the mark, the separator and the line ends. The
// check stops at the first row that out cannot take (out is then bad).
ListSummary checkAddressList(const std::string& path, const AddressCheck& check, std::ostream& out);

} // namespace lumetra::cerca
