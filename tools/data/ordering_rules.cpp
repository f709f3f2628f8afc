/*
 * Checks that a record file's search fields are ordered so that prefix lookups work, and that its
 * key index agrees with them. An Ordering gives the file's name and one optional field per record;
 * the per-field checks skip absent ones. Each check appends Italian messages to Violations, naming
 * the file and, where it applies, the 1-based record, and none stops at the first problem.
 * checkIndex relies on runEnd to know which records each index entry covers.
 */
#include "data/ordering_rules.h"

#include "data/data_counts.h"
#include "data/text_rules.h"

#include <algorithm>
#include <unordered_map>

namespace lumetra::data {
namespace {

std::string inQuotes(const std::string& text) {
    return "\"" + text + "\"";
}

// The entry that ends the run of an index entry (1-based), or nothing when
// its Num cannot start a run.
std::optional<int> runEnd(const std::vector<TChiaveRec>& index, std::size_t i, int count) {
    // A run ends one before the next entry's Num, limited to count, and the last entry runs to
    // count: Nums 1, 4, 9 over 10 records give runs 1-3, 4-8 and 9-10. A next Num not above this
    // one gives nothing, so checkIndex does not walk a run it has already reported as out of
    // order.
    int num = index[i].Num;
    if (num < 1 || num > count)
        return std::nullopt;
    if (i + 1 == index.size())
        return count;
    int next = index[i + 1].Num;
    if (next <= num)
        return std::nullopt;
    return std::min(next - 1, count);
}

} // namespace

void checkSize(Violations& violations, const Ordering& ordering, int above, const char* one,
               const char* many) {
    // Reports a file with at most `above` records; the size counts every record, absent fields
    // included.
    if (ordering.fields.size() <= static_cast<std::size_t>(above))
        violations.add(ordering.file, counted(ordering.fields.size(), one, many) +
                                          ", ne servono più di " + std::to_string(above));
}

void checkSearchField(Violations& violations, const Ordering& ordering, const char* field) {
    for (std::size_t i = 0; i < ordering.fields.size(); ++i) {
        const auto& value = ordering.fields[i];
        if (!value)
            continue;
        const int record = static_cast<int>(i + 1);
        // A NUL is reported with its 1-based position and wins over the case test, which runs only
        // on a field without one.
        auto nul = value->find('\0');
        if (nul != std::string::npos)
            violations.add(ordering.file, record,
                           std::string(field) + " contiene un carattere NUL al carattere " +
                               std::to_string(nul + 1));
        else if (hasLowerCase(*value))
            violations.add(ordering.file, record,
                           std::string(field) + " " + inQuotes(*value) +
                               " contiene lettere minuscole");
    }
}

// For each prefix length, a record whose prefix was last seen at a record not just before it is
// separated from its group. With wholeField only the longest length is tested, and substr then
// yields every value whole; otherwise every length from 1, skipping fields shorter than it.
// Example: "ROMA", "RIVA", "ROMANO" all share "R" at length 1, but at length 2 "ROMANO" finds "RO"
// last at record 1, so record 3 is reported.
void checkTogether(Violations& violations, const Ordering& ordering, bool wholeField) {
    const auto& fields = ordering.fields;
    std::size_t longest = 0;
    for (const auto& value : fields)
        longest = std::max(longest, value ? value->size() : 0);
    // reported limits each record to one message, given at the shortest prefix that separates it,
    // although longer prefixes would flag it again.
    std::vector<bool> reported(fields.size());
    std::size_t firstLength = wholeField ? longest : 1;
    for (std::size_t length = firstLength; length <= longest; ++length) {
        std::unordered_map<std::string, std::size_t> lastSeen;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (!fields[i] || (!wholeField && fields[i]->size() < length))
                continue;
            auto prefix = fields[i]->substr(0, length);
            auto [it, added] = lastSeen.try_emplace(prefix, i);
            if (!added && it->second + 1 != i && !reported[i]) {
                reported[i] = true;
                violations.add(ordering.file, static_cast<int>(i + 1),
                               inQuotes(*fields[i]) + " è separata dalle altre voci " +
                                   (wholeField ? "uguali a " : "che iniziano con ") +
                                   inQuotes(prefix) + " (l'ultima prima di essa è il record " +
                                   std::to_string(it->second + 1) + ")");
            }
            // lastSeen moves to every matching record, so after one gap the records that follow
            // adjacently are not reported again: "A", "B", "A", "A" reports record 3 only.
            it->second = i;
        }
    }
}

void checkIndex(Violations& violations, const std::string& indexFile,
                const std::vector<TChiaveRec>& index, const Ordering& ordering,
                std::size_t keyLen) {
    const int count = static_cast<int>(ordering.fields.size());
    // An empty index is an error only when there are records to cover; an empty file with an empty
    // index passes.
    if (index.empty()) {
        if (count > 0)
            violations.add(indexFile, "nessuna voce per le " + std::to_string(count) + " voci di " +
                                          ordering.file);
        return;
    }
    for (std::size_t i = 0; i < index.size(); ++i) {
        const auto& entry = index[i];
        const int record = static_cast<int>(i + 1);
        if (hasLowerCase(entry.Chiave))
            violations.add(indexFile, record,
                           "la chiave " + inQuotes(entry.Chiave) + " contiene lettere minuscole");
        // Each rule below is tested on its own, so one bad entry can produce several messages.
        if (i == 0 && entry.Num != 1)
            violations.add(indexFile, record,
                           "Num " + std::to_string(entry.Num) +
                               ": il primo gruppo deve iniziare dalla voce 1");
        if (entry.Num < 1 || entry.Num > count)
            violations.add(indexFile, record,
                           "Num " + std::to_string(entry.Num) + " fuori da " + ordering.file +
                               " (" + std::to_string(count) + " record)");
        if (i > 0 && entry.Num <= index[i - 1].Num)
            violations.add(indexFile, record,
                           "Num " + std::to_string(entry.Num) + " non maggiore del Num " +
                               std::to_string(index[i - 1].Num) + " del record " +
                               std::to_string(i));
        if (i > 0 && entry.Chiave == index[i - 1].Chiave)
            violations.add(indexFile, record,
                           "la chiave " + inQuotes(entry.Chiave) + " ripete quella del record " +
                               std::to_string(i));
        auto end = runEnd(index, i, count);
        // The walk covers the run's records and stops at the first whose prefix differs from the
        // key, so a run reports at most one mismatch; a field shorter than keyLen is compared
        // whole.
        for (int j = entry.Num; end && j <= *end; ++j) {
            const auto& field = ordering.fields[static_cast<std::size_t>(j - 1)];
            if (field && field->substr(0, keyLen) != entry.Chiave) {
                violations.add(indexFile, record,
                               "la chiave " + inQuotes(entry.Chiave) + " non corrisponde a " +
                                   ordering.file + " record " + std::to_string(j) + " " +
                                   inQuotes(*field) + " del suo gruppo (le chiavi sono i primi " +
                                   std::to_string(keyLen) + " caratteri)");
                break;
            }
        }
    }
}

} // namespace lumetra::data
