/*
 * Turns a street's civic numbers and their postal codes into the text of one code's ranges, and
 * parses the civic texts that files write. civicRanges splits the numbers by parity into ordered
 * maps, and runsOf finds the runs that hold the code. The text is then tried at three levels of
 * detail, from longest to shortest, until it fits the capacity. parseCivic gives the number and a
 * suffix in capitals, or number 0 when the text does not begin with a valid number.
 */
#include "data/civic_ranges.h"

#include <map>
#include <set>

namespace lumetra::data {
namespace {

constexpr int MaxNumber = 999999;

struct Run {
    CivicNumber first;
    CivicNumber last;
};

// The runs of the code among the civic numbers of one parity, in order.
std::vector<Run> runsOf(const std::map<CivicNumber, std::set<std::string>>& civics,
                        const std::string& code) {
    std::vector<Run> runs;
    bool open = false;
    // The map is ordered by number, then suffix, so "3" and "3/A" are separate, adjacent entries.
    for (const auto& [civic, codes] : civics) {
        // A number lacking the code closes the run: for odd numbers 1(A), 3(A), 5(B), 7(A), code A
        // gives runs 1–3 and 7.
        if (!codes.contains(code)) {
            open = false;
            continue;
        }
        if (open)
            runs.back().last = civic;
        else
            runs.push_back({civic, civic});
        open = true;
    }
    return runs;
}

enum class Detail { WithSuffixes, NumbersOnly, Spans };

std::string endText(const CivicNumber& civic, Detail detail) {
    // NumbersOnly drops suffixes, so a run from 5 to 5/A is written "5" alone by the check below.
    return detail == Detail::WithSuffixes ? civic.text() : std::to_string(civic.number);
}

std::string runText(const Run& run, Detail detail) {
    const std::string first = endText(run.first, detail);
    const std::string last = endText(run.last, detail);
    return first == last ? first : "DA " + first + " A " + last;
}

std::string parityText(const char* name, const std::vector<Run>& runs, Detail detail) {
    std::string text = name;
    // With several runs, a single span from the first run's start to the last run's end stands in
    // for all of them; a single run is already exact and is written as usual.
    if (detail == Detail::Spans && runs.size() > 1)
        return text + " " + runText({runs.front().first, runs.back().last}, detail) + " IN PARTE";
    for (std::size_t i = 0; i < runs.size(); ++i)
        text += (i == 0 ? " " : ", ") + runText(runs[i], detail);
    return text;
}

} // namespace

std::string civicRanges(const StreetCivics& street, const std::string& code, std::size_t capacity) {
    std::map<CivicNumber, std::set<std::string>> odd;
    std::map<CivicNumber, std::set<std::string>> even;
    // Number 0 marks an unparsed civic and is skipped; the same civic number under two codes
    // merges its codes into one set.
    for (const auto& [civic, civicCode] : street.civics)
        if (civic.number > 0)
            (civic.number % 2 == 1 ? odd : even)[civic].insert(civicCode);
    const auto oddRuns = runsOf(odd, code);
    const auto evenRuns = runsOf(even, code);
    for (Detail detail : {Detail::WithSuffixes, Detail::NumbersOnly, Detail::Spans}) {
        std::vector<std::string> parts;
        if (!oddRuns.empty())
            parts.push_back(parityText("DISPARI", oddRuns, detail));
        if (!evenRuns.empty())
            parts.push_back(parityText("PARI", evenRuns, detail));
        std::string text = parts.empty() ? std::string() : parts.front();
        if (parts.size() > 1)
            text += "; " + parts.back();
        if (text.size() <= capacity)
            return text;
    }
    // Not reached with the field's 70 characters: the spans of numbers below
    // a million take at most 69.
    return {};
}

CivicNumber parseCivic(const std::string& text) {
    const auto begin = text.find_first_not_of(' ');
    if (begin == std::string::npos)
        return {};
    std::size_t end = begin;
    long number = 0;
    // The loop stops once the number passes MaxNumber, so a long digit string cannot overflow:
    // "1234567" stops at 1234567 and is rejected below.
    while (end < text.size() && text[end] >= '0' && text[end] <= '9' && number <= MaxNumber)
        number = number * 10 + (text[end++] - '0');
    if (end == begin || number < 1 || number > MaxNumber)
        return {};
    const std::string rest = text.substr(end);
    // In capitals, spaces at the end dropped and those within made single.
    std::string suffix;
    // Only ASCII a–z are capitalized; a leading space is kept as one, so "63 scala b" gives "
    // SCALA B" and "59/a" gives "/A".
    for (char c : rest) {
        if (c == ' ' && !suffix.empty() && suffix.back() == ' ')
            continue;
        suffix += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    while (!suffix.empty() && suffix.back() == ' ')
        suffix.pop_back();
    return {static_cast<int>(number), suffix};
}

} // namespace lumetra::data
