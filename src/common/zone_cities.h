#pragma once

#include <array>
#include <string>
#include <string_view>

namespace lumetra {

// A city whose postal code depends on the street.
struct ZoneCity {
    const char* name; // as the city list shows it (UTF-8)
    const char* base; // base name of its files in the zone folder
    const char* cap;  // generic postal code
};

// In the order of the street window's city list.
inline constexpr std::array<ZoneCity, 28> ZoneCities{{
    {"Ancona", "ancona", "60100"},     {"Bari", "bari", "70100"},
    {"Bergamo", "bergamo", "24100"},   {"Bologna", "bologna", "40100"},
    {"Brescia", "brescia", "25100"},   {"Cagliari", "cagliari", "09100"},
    {"Catania", "catania", "95100"},   {"Firenze", "firenze", "50100"},
    {"Genova", "genova", "16100"},     {"La Spezia", "laspezia", "19100"},
    {"Livorno", "livorno", "57100"},   {"Messina", "messina", "98100"},
    {"Milano", "milano", "20100"},     {"Napoli", "napoli", "80100"},
    {"Padova", "padova", "35100"},     {"Palermo", "palermo", "90100"},
    {"Perugia", "perugia", "06100"},   {"Pescara", "pescara", "65100"},
    {"Pisa", "pisa", "56100"},         {"Reggio Calabria", "regcal", "89100"},
    {"Roma", "roma", "00100"},         {"Salerno", "salerno", "84100"},
    {"Torino", "torino", "10100"},     {"Trieste", "trieste", "34100"},
    {"Venezia", "venezia", "30100"},   {"Venezia-Mestre", "mestre", "30170"},
    {"Verbania", "verbania", "28900"}, {"Verona", "verona", "37100"},
}};

// The folder of the street directories: exeDir + "/zone".
std::string zoneFolder(std::string_view exeDir);
// The folder the files of the cities are put in, as the messages about them
// name it: the zone folder, or where it is a link (the installed package's,
// to /var/lib/lumetra/zone) the folder it links to, whether or not that is
// there.
std::string cityFilesFolder(std::string_view exeDir);

// The three files of a city.
struct StreetPaths {
    std::string streets; // .loc, TViaRec
    std::string index;   // .lox, TChiaveRec
    std::string civici;  // .civ, TCivicoRec
};

StreetPaths streetPaths(std::string_view exeDir, std::string_view base);
// The same files in the folder they are put in (cityFilesFolder).
StreetPaths shownStreetPaths(std::string_view exeDir, std::string_view base);

} // namespace lumetra
