#include "common/zone_cities.h"

namespace lumetra {

std::string zoneFolder(std::string_view exeDir) {
    return std::string(exeDir) + "/zone";
}

StreetPaths streetPaths(std::string_view exeDir, std::string_view base) {
    std::string stem = zoneFolder(exeDir) + "/" + std::string(base);
    return {stem + ".loc", stem + ".lox", stem + ".civ"};
}

} // namespace lumetra
