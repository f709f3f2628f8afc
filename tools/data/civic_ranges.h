#pragma once

#include <cstddef>
#include <string>
#include <tuple>
#include <vector>

namespace lumetra::data {

// A civic number as a street directory writes it: its number, and the rest
// (a suffix: "/A", " SCALA B", " BIS/D") kept with it.
struct CivicNumber {
    int number = 0;     // 1 to 999999
    std::string suffix; // as written after the number, in capitals; empty for none
    std::string text() const { return std::to_string(number) + suffix; }
    bool operator<(const CivicNumber& other) const {
        return std::tie(number, suffix) < std::tie(other.number, other.suffix);
    }
    bool operator==(const CivicNumber&) const = default;
};

// The civic numbers of a street with its postal codes: one entry per civic
// number and code (a civic number may be given under two codes).
struct StreetCivics {
    std::vector<std::pair<CivicNumber, std::string>> civics; // civic number, postal code
};

// The civic numbers of one code of a street, as ranges by parity: "DISPARI DA
// 1 A 55; PARI DA 2 A 104". A range is a run of the street's civic numbers of
// one parity, in order, that all have the code (one given under that code and
// another too counts for both); a run of one is the number alone ("PARI 8").
// The text fits `capacity` characters: when the ranges do not, their ends are
// written without suffixes, and when they still do not, each parity's numbers
// are given as one span from its lowest to its highest with "IN PARTE" when
// the code has only some of them (within a civic text's 70 characters, the
// spans always fit; a text that does not fit at all is empty). Empty when the
// code has no civic number.
std::string civicRanges(const StreetCivics& street, const std::string& code, std::size_t capacity);

// The civic number of a text as a file writes it ("59/a", "63 scala B"), or
// number 0 when it does not begin with one from 1 to 999999.
CivicNumber parseCivic(const std::string& text);

} // namespace lumetra::data
