#include "common/suggestions.h"

#include "common/record_file.h"

#include <algorithm>
#include <array>

namespace lumetra {
namespace {

constexpr std::size_t kMaxWords = 16;
constexpr std::size_t kMaxSuggestions = 16;

bool separates(char c) {
    return c == ' ' || c == '\'' || c == '.' || c == '-' || c == '/';
}

// The words of a text, at most kMaxWords of them: the rest count with the
// last. Plain values, no allocation.
struct Words {
    std::array<std::string_view, kMaxWords> word{};
    std::size_t count = 0;

    explicit Words(std::string_view text) {
        std::size_t i = 0;
        while (i < text.size() && count < kMaxWords) {
            while (i < text.size() && separates(text[i]))
                ++i;
            const std::size_t start = i;
            while (i < text.size() && !separates(text[i]))
                ++i;
            if (i > start)
                word[count++] = text.substr(start, i - start);
        }
    }
};

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// A typed text this short is one letter from too many names.
constexpr std::size_t kShortestMisspelling = 3;

// typed is one letter more, less or other than a beginning of name.
bool oneEditFromABeginning(std::string_view name, std::string_view typed) {
    if (typed.size() < kShortestMisspelling)
        return false;
    std::size_t same = 0;
    while (same < typed.size() && same < name.size() && typed[same] == name[same])
        ++same;
    if (same == typed.size())
        return false; // name begins with typed: no suggestion needed
    const std::string_view typedRest = typed.substr(same + 1);
    // One letter other, or one more in typed.
    if (same < name.size() && startsWith(name.substr(same + 1), typedRest))
        return true;
    if (startsWith(name.substr(same), typedRest))
        return true;
    // One letter less in typed: name has one more here.
    return same + 1 <= name.size() && startsWith(name.substr(same + 1), typed.substr(same));
}

// Each typed word begins a word of name: in order (1), in any order (2), or
// not (-1).
int wordsBeginWords(const Words& name, const Words& typed) {
    if (typed.count == 0)
        return -1;
    bool inOrder = true;
    std::size_t next = 0; // the first name word the next typed word may begin, in order
    for (std::size_t t = 0; t < typed.count; ++t) {
        std::size_t found = name.count;
        for (std::size_t n = next; n < name.count && found == name.count; ++n)
            if (startsWith(name.word[n], typed.word[t]))
                found = n;
        if (found == name.count) {
            inOrder = false;
            for (std::size_t n = 0; n < name.count && found == name.count; ++n)
                if (startsWith(name.word[n], typed.word[t]))
                    found = n;
            if (found == name.count)
                return -1;
        } else {
            next = found + 1;
        }
    }
    return inOrder ? 1 : 2;
}

struct Candidate {
    int kind;
    std::size_t length;
    int record;
    bool operator<(const Candidate& other) const {
        if (kind != other.kind)
            return kind < other.kind;
        if (length != other.length)
            return length < other.length;
        return record < other.record;
    }
};

// The best candidates so far, kept in order in a fixed array: filled while
// the records are visited in place, where nothing may be allocated.
struct Best {
    ShortField field;
    std::size_t recordSize;
    std::string_view typed;
    Words typedWords;
    std::size_t limit;
    std::array<Candidate, kMaxSuggestions> kept{};
    std::size_t count = 0;

    void consider(int record, const std::uint8_t* bytes) {
        const std::string_view name = viewField({bytes, recordSize}, field);
        const int kind = suggestionKind(name, typed, typedWords);
        if (kind < 0)
            return;
        const Candidate candidate{kind, name.size(), record};
        if (count == limit && !(candidate < kept[count - 1]))
            return;
        std::size_t at = count < limit ? count++ : count - 1;
        while (at > 0 && candidate < kept[at - 1]) {
            kept[at] = kept[at - 1];
            --at;
        }
        kept[at] = candidate;
    }

    static int suggestionKind(std::string_view name, std::string_view typed, const Words& words) {
        if (startsWith(name, typed))
            return -1;
        if (oneEditFromABeginning(name, typed))
            return 0;
        // A typed word begins a word of name only where name holds it: most
        // names are ruled out so, without being split into words.
        for (std::size_t t = 0; t < words.count; ++t)
            if (name.find(words.word[t]) == std::string_view::npos)
                return -1;
        return wordsBeginWords(Words(name), words);
    }
};

void considerRecord(void* context, int record, const std::uint8_t* bytes) {
    static_cast<Best*>(context)->consider(record, bytes);
}

} // namespace

int suggestionKind(std::string_view name, std::string_view typed) {
    return Best::suggestionKind(name, typed, Words(typed));
}

std::vector<int> suggestRecords(RecordFile& file, ShortField name, std::string_view typed,
                                std::size_t limit) {
    if (typed.empty() || limit == 0)
        return {};
    Best best{name, static_cast<std::size_t>(file.recordSize()), typed, Words(typed),
              std::min(limit, kMaxSuggestions)};
    file.visitRecords(considerRecord, &best);
    std::vector<int> records;
    for (std::size_t i = 0; i < best.count; ++i)
        records.push_back(best.kept[i].record);
    return records;
}

} // namespace lumetra
