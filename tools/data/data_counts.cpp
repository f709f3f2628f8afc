/*
 * Builds the Italian count phrases that the summaries of the data folders print.
 */
#include "data/data_counts.h"

namespace lumetra::data {
// The singular noun is used only for exactly 1, so 0 takes the plural: "0 province".
std::string counted(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string describeCounts(const DataCounts& counts) {
    // località and città have the same form in the singular and the plural, so both forms are
    // given the same text.
    return counted(counts.localities, "località", "località") + ", " +
           counted(counts.capEntries, "voce per C.A.P.", "voci per C.A.P.") + ", " +
           counted(counts.pvEntries, "voce per provincia", "voci per provincia") + ", " +
           counted(counts.provinces, "provincia", "province") + ", " +
           counted(counts.cities, "città", "città");
}

} // namespace lumetra::data
