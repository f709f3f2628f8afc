#pragma once

#include <cstddef>
#include <string>

namespace lumetra::data {

// What a folder of data files holds, for the summaries of build and check.
struct DataCounts {
    std::size_t localities = 0, capEntries = 0, pvEntries = 0, provinces = 0, cities = 0;
};

// A count and its noun: "1 provincia", "10 province".
std::string counted(std::size_t count, const char* one, const char* many);

// "12 località, 15 voci per C.A.P., 11 voci per provincia, 10 province, 2 città".
std::string describeCounts(const DataCounts& counts);

} // namespace lumetra::data
