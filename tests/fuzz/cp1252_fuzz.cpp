// Windows-1252 both ways: every text the conversion to Windows-1252 accepts
// comes back unchanged, every byte string survives the trip through UTF-8,
// and only well-formed UTF-8 is accepted.
#include "common/cp1252.h"
#include "fuzz/fuzz_support.h"

using namespace lumetra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    if (auto encoded = utf8ToCp1252(input)) {
        if (cp1252ToUtf8(*encoded) != input)
            fuzz::fail("decode(encode(x)) differs from x");
        std::size_t characters = 0;
        for (std::size_t i = 0; i < input.size(); ++characters) {
            auto c = firstUtf8Char(input.substr(i));
            if (!c)
                fuzz::fail("accepted text that is not UTF-8");
            i += c->length;
        }
        if (characters != encoded->size())
            fuzz::fail("not one byte per character");
    }

    auto decoded = cp1252ToUtf8(input);
    auto back = utf8ToCp1252(decoded);
    if (!back || *back != input)
        fuzz::fail("encode(decode(bytes)) differs from the bytes");
    return 0;
}
