// Every record layout decoded from any bytes, encoded again and decoded once
// more gives the same record; short strings read only their field's bytes,
// as many as the length byte says when it is within the capacity.
#include "common/records.h"
#include "common/short_string.h"
#include "fuzz/fuzz_support.h"

#include <algorithm>
#include <vector>

using namespace lumetra;

namespace {

std::vector<std::uint8_t> recordFrom(const std::uint8_t* data, std::size_t size, int recordSize) {
    std::vector<std::uint8_t> record(static_cast<std::size_t>(recordSize));
    std::copy_n(data, std::min(size, record.size()), record.begin());
    return record;
}

template <class Rec> bool same(const Rec& a, const Rec& b) {
    std::vector<std::uint8_t> x(Rec::Size), y(Rec::Size);
    a.encode(x);
    b.encode(y);
    return x == y;
}

template <class Rec> void roundTrip(const std::uint8_t* data, std::size_t size, const char* name) {
    auto record = recordFrom(data, size, Rec::Size);
    Rec decoded = Rec::decode(record);
    std::vector<std::uint8_t> again(Rec::Size);
    decoded.encode(again);
    if (!same(Rec::decode(again), decoded))
        fuzz::fail(std::string(name) + " does not decode to what it encoded");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    roundTrip<TLocalitaRec>(data, size, "TLocalitaRec");
    roundTrip<TChiaveRec>(data, size, "TChiaveRec");
    roundTrip<TCapIndiceRec>(data, size, "TCapIndiceRec");
    roundTrip<TProvinciaRec>(data, size, "TProvinciaRec");
    roundTrip<TViaRec>(data, size, "TViaRec");
    roundTrip<TCivicoRec>(data, size, "TCivicoRec");

    auto pv = recordFrom(data, size, TPvIndiceRec::Size);
    std::vector<std::uint8_t> again(TPvIndiceRec::Size);
    TPvIndiceRec::decode(pv).encode(again, "PV");
    if (TPvIndiceRec::decode(again).Num != TPvIndiceRec::decode(pv).Num)
        fuzz::fail("TPvIndiceRec does not keep its Num");

    if (size >= 2) {
        // A short string of any capacity at any offset of the record.
        const int capacity = data[0] % 64;
        std::vector<std::uint8_t> record(data + 1, data + size);
        if (record.size() > static_cast<std::size_t>(capacity)) {
            const int offset = static_cast<int>(record.size()) - 1 - capacity;
            auto text = viewShortString(record, offset, capacity);
            const auto limit = static_cast<std::size_t>(capacity);
            const std::size_t length = record[static_cast<std::size_t>(offset)];
            if (text.size() > limit || (length <= limit && text.size() != length))
                fuzz::fail("a short string read beyond its capacity or its length");
        }
    }
    return 0;
}
