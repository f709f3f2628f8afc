#include "text/postal_form.h"

#include "common/postal_capitals.h"
#include "text/disk_text.h"

#include <algorithm>
#include <numeric>

namespace lumetra {
namespace {

bool writable(const QString& text) {
    return toDisk(text).find('\0') == std::string::npos;
}

std::size_t formLength(const std::vector<std::u32string>& forms, std::size_t count) {
    return std::accumulate(
        forms.begin(), forms.begin() + static_cast<std::ptrdiff_t>(count), std::size_t{0},
        [](std::size_t sum, const std::u32string& form) { return sum + form.size(); });
}

bool isWhiteSpace(char32_t c) {
    return QChar(static_cast<char16_t>(c)).isSpace();
}

// A tab, or a line break of any kind: what ends a cell or a line of copied
// text.
bool endsACell(char32_t c) {
    return isWhiteSpace(c) && QChar(static_cast<char16_t>(c)).category() != QChar::Separator_Space;
}

} // namespace

std::optional<EditedText> PostalFormEditor::edit(const QString& text, int cursor, int maxLength) {
    // Windows-1252 lies wholly in the Basic Multilingual Plane: a text with a
    // surrogate cannot be written, and without one a character is one QChar.
    if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSurrogate(); }))
        return std::nullopt;
    std::u32string input;
    for (QChar c : text)
        input += char32_t{c.unicode()};
    std::u32string shown;
    for (const auto& form : shownForms_)
        shown += form;
    if (input == shown)
        return EditedText{text, cursor};

    // The edit replaced shown[prefix, shown.size() - suffix) with
    // input[prefix, input.size() - suffix); the cursor ends what it put in.
    const auto end =
        static_cast<std::size_t>(std::clamp(cursor, 0, static_cast<int>(input.size())));
    std::size_t prefix = 0;
    while (prefix < end && prefix < shown.size() && shown[prefix] == input[prefix])
        ++prefix;
    std::size_t suffix = 0;
    const std::size_t longestSuffix = std::min(shown.size() - prefix, input.size() - end);
    while (suffix < longestSuffix &&
           shown[shown.size() - 1 - suffix] == input[input.size() - 1 - suffix])
        ++suffix;

    // What was written before the edit and after it; of a character whose
    // form the edit cut, what still shows.
    std::u32string before;
    std::size_t first = 0; // the first character not wholly before the edit
    std::size_t offset = 0;
    for (; first < written_.size() && offset + shownForms_[first].size() <= prefix; ++first) {
        before += written_[first];
        offset += shownForms_[first].size();
    }
    before += shown.substr(offset, prefix - offset);
    std::u32string after;
    const std::size_t suffixStart = shown.size() - suffix;
    std::size_t last = written_.size(); // one past the last character not wholly after it
    std::size_t formEnd = shown.size();
    for (; last > first && formEnd - shownForms_[last - 1].size() >= suffixStart; --last) {
        after.insert(after.begin(), written_[last - 1]);
        formEnd -= shownForms_[last - 1].size();
    }
    after.insert(0, shown.substr(suffixStart, formEnd - suffixStart));

    // What the edit put in; pasted, dropped or set in whole (more than the
    // one character a keystroke types), it loses the white space and line
    // breaks around it, as copied from a spreadsheet's cell or a web page,
    // and of several cells or lines (a row copied from a grid), it keeps the
    // first.
    std::u32string inserted = input.substr(prefix, input.size() - suffix - prefix);
    std::size_t insertedCursor = end - prefix;
    if (inserted.size() > 1) {
        auto trim = [&] {
            const auto lead = static_cast<std::size_t>(
                std::find_if_not(inserted.begin(), inserted.end(), isWhiteSpace) -
                inserted.begin());
            const auto trail = static_cast<std::size_t>(
                std::find_if_not(inserted.rbegin(),
                                 inserted.rend() - static_cast<std::ptrdiff_t>(lead),
                                 isWhiteSpace) -
                inserted.rbegin());
            inserted = inserted.substr(lead, inserted.size() - lead - trail);
            insertedCursor = std::clamp(insertedCursor, lead, lead + inserted.size()) - lead;
        };
        trim();
        const auto cut = std::find_if(inserted.begin(), inserted.end(), endsACell);
        if (cut != inserted.end()) {
            inserted.erase(cut, inserted.end());
            trim();
            insertedCursor = inserted.size();
        }
    }
    std::u32string written = before + inserted + after;
    std::size_t writtenCursor = before.size() + insertedCursor;
    auto forms = postalCapitalPieces(written);
    const auto limit = static_cast<std::size_t>(std::max(maxLength, 0));
    while (formLength(forms, forms.size()) > limit && writtenCursor > 0) {
        written.erase(--writtenCursor, 1);
        forms = postalCapitalPieces(written);
    }
    if (formLength(forms, forms.size()) > limit)
        return std::nullopt;
    EditedText edited;
    for (const auto& form : forms)
        for (char32_t c : form)
            edited.text += QChar(static_cast<char16_t>(c));
    if (!writable(edited.text))
        return std::nullopt;
    edited.cursor = static_cast<int>(formLength(forms, writtenCursor));
    written_ = std::move(written);
    shownForms_ = std::move(forms);
    return edited;
}

} // namespace lumetra
