// The postal capital form of names: defined for exactly the well-formed UTF-8
// texts, one piece per character, the pieces joined are the form, and the
// form of a text in the form is the text itself (the builder applies it to
// names already in it, the search box to the text it shows).
#include "common/cp1252.h"
#include "common/postal_capitals.h"
#include "fuzz/fuzz_support.h"

using namespace lumetra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::u32string characters;
    for (std::size_t i = 0; i < input.size();) {
        auto c = firstUtf8Char(input.substr(i));
        if (!c) {
            if (postalCapitals(input))
                fuzz::fail("a form given for text that is not UTF-8");
            return 0;
        }
        characters += c->code;
        i += c->length;
    }
    auto form = postalCapitals(input);
    if (!form)
        fuzz::fail("no form for well-formed UTF-8");
    const auto pieces = postalCapitalPieces(characters);
    if (pieces.size() != characters.size())
        fuzz::fail("not one piece per character");
    std::string joined;
    for (const auto& piece : pieces)
        for (char32_t c : piece)
            appendUtf8(joined, c);
    if (joined != *form)
        fuzz::fail("the pieces joined are not the form");
    if (postalCapitals(*form) != form)
        fuzz::fail("the form of the form differs from the form");
    return 0;
}
