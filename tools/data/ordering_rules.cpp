#include "data/ordering_rules.h"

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

void checkSize(Violations& violations, const Ordering& ordering, int above, const char* what) {
    if (ordering.fields.size() <= static_cast<std::size_t>(above))
        violations.add(ordering.file, std::to_string(ordering.fields.size()) + " " + what +
                                          ", more than " + std::to_string(above) + " needed");
}

void checkSearchField(Violations& violations, const Ordering& ordering, const char* field) {
    for (std::size_t i = 0; i < ordering.fields.size(); ++i) {
        const auto& value = ordering.fields[i];
        if (!value)
            continue;
        const int record = static_cast<int>(i + 1);
        auto nul = value->find('\0');
        if (nul != std::string::npos)
            violations.add(ordering.file, record,
                           std::string(field) + " holds a NUL character at character " +
                               std::to_string(nul + 1));
        else if (hasLowerCase(*value))
            violations.add(ordering.file, record,
                           std::string(field) + " " + inQuotes(*value) +
                               " holds lower-case letters");
    }
}

void checkTogether(Violations& violations, const Ordering& ordering, bool wholeField) {
    const auto& fields = ordering.fields;
    std::size_t longest = 0;
    for (const auto& value : fields)
        longest = std::max(longest, value ? value->size() : 0);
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
                               inQuotes(*fields[i]) + " is apart from the other entries " +
                                   (wholeField ? "of " : "beginning with ") + inQuotes(prefix) +
                                   " (the last one before it is record " +
                                   std::to_string(it->second + 1) + ")");
            }
            it->second = i;
        }
    }
}

void checkIndex(Violations& violations, const std::string& indexFile,
                const std::vector<TChiaveRec>& index, const Ordering& ordering,
                std::size_t keyLen) {
    const int count = static_cast<int>(ordering.fields.size());
    if (index.empty()) {
        if (count > 0)
            violations.add(indexFile, "no entries for the " + std::to_string(count) +
                                          " entries of " + ordering.file);
        return;
    }
    for (std::size_t i = 0; i < index.size(); ++i) {
        const auto& entry = index[i];
        const int record = static_cast<int>(i + 1);
        if (hasLowerCase(entry.Chiave))
            violations.add(indexFile, record,
                           "key " + inQuotes(entry.Chiave) + " holds lower-case letters");
        if (i == 0 && entry.Num != 1)
            violations.add(indexFile, record,
                           "Num " + std::to_string(entry.Num) + ": the first run must start at 1");
        if (entry.Num < 1 || entry.Num > count)
            violations.add(indexFile, record,
                           "Num " + std::to_string(entry.Num) + " outside " + ordering.file + " (" +
                               std::to_string(count) + " records)");
        if (i > 0 && entry.Num <= index[i - 1].Num)
            violations.add(indexFile, record,
                           "Num " + std::to_string(entry.Num) + " not above the Num " +
                               std::to_string(index[i - 1].Num) + " of record " +
                               std::to_string(i));
        if (i > 0 && entry.Chiave == index[i - 1].Chiave)
            violations.add(indexFile, record,
                           "key " + inQuotes(entry.Chiave) + " repeats the key of record " +
                               std::to_string(i));
        auto end = runEnd(index, i, count);
        for (int j = entry.Num; end && j <= *end; ++j) {
            const auto& field = ordering.fields[static_cast<std::size_t>(j - 1)];
            if (field && field->substr(0, keyLen) != entry.Chiave) {
                violations.add(indexFile, record,
                               "key " + inQuotes(entry.Chiave) + " does not match " +
                                   ordering.file + " record " + std::to_string(j) + " " +
                                   inQuotes(*field) + " in its run (keys are the first " +
                                   std::to_string(keyLen) + " characters)");
                break;
            }
        }
    }
}

} // namespace lumetra::data
