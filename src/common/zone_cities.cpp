/*
 * Builds the paths of a zone city's three data files from the executable's folder. streetPaths
 * names them inside the zone folder itself, while shownStreetPaths names them inside the folder
 * that zone links to, so that messages point where the files really go.
 */
#include "common/zone_cities.h"

#include "common/data_files.h"

#include <filesystem>
#include <system_error>

namespace lumetra {

std::string zoneFolder(std::string_view exeDir) {
    return std::string(exeDir) + "/" + ZoneFolder;
}

std::string cityFilesFolder(std::string_view exeDir) {
    const std::filesystem::path zone = zoneFolder(exeDir);
    std::error_code error;
    // A zone that is missing, not a link, or a link that cannot be read is named as it stands.
    if (!std::filesystem::is_symlink(zone, error))
        return zone.string();
    std::filesystem::path target = std::filesystem::read_symlink(zone, error);
    if (error)
        return zone.string();
    // A relative target is resolved from zone's parent: "../x" under "/opt/app/zone" gives
    // "/opt/app/../x", normalized to "/opt/x".
    if (target.is_relative())
        target = zone.parent_path() / target;
    return target.lexically_normal().string();
}

namespace {

StreetPaths cityFiles(const std::string& folder, std::string_view base) {
    std::string stem = folder + "/" + std::string(base);
    return {stem + StreetsEnding, stem + StreetIndexEnding, stem + CivicNumbersEnding};
}

} // namespace

StreetPaths streetPaths(std::string_view exeDir, std::string_view base) {
    return cityFiles(zoneFolder(exeDir), base);
}

StreetPaths shownStreetPaths(std::string_view exeDir, std::string_view base) {
    return cityFiles(cityFilesFolder(exeDir), base);
}

} // namespace lumetra
