#pragma once

#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace lumetra::cerca {

// Every code postal-code mode finds each locality under, by 0-based record
// of folder's localita.loc (of localityCount records), read from its
// locacap.cod: a MissingData error when there is none, an IoError for an
// entry that leads outside localita.loc.
std::vector<std::vector<std::string>> readCodes(const std::string& folder, int localityCount);

// The localities of a data folder with every postal code of each, as the
// check of an address list reads them: localita.loc, and locacap.cod for the
// codes. Names are UTF-8, in the postal capital form the files hold them in.
class LocalityDirectory {
public:
    struct Locality {
        std::string name;       // Loc
        std::string province;   // Pv
        std::string secondName; // Bil
        std::string note;       // Note
        // Every code the locality is found under in postal-code mode; for
        // another name of a comune, which is in no ordering but locality
        // mode's, the comune's.
        std::vector<std::string> codes;
        // For another name of a comune (a second-language or former name, the
        // data's alias rows), the comune's 0-based record; -1 for a comune.
        int comune = -1;
    };

    // Reads folder's localita.loc and locacap.cod whole. A missing file is a
    // MissingData error, a damaged one an IoError.
    explicit LocalityDirectory(const std::string& folder);

    const Locality& at(int record) const { return localities_[static_cast<std::size_t>(record)]; }
    // The 0-based records of the localities named name, in file order.
    std::span<const int> named(std::string_view name) const;
    // Whether any locality is found under code.
    bool hasCode(std::string_view code) const { return codes_.contains(std::string(code)); }
    // Whether an alias names its comune in another language (the comune's
    // Bil is the alias's name), rather than a former name.
    bool isSecondName(const Locality& alias) const;

private:
    // Looks names up as they are given, without a copy.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>{}(name);
        }
    };

    std::vector<Locality> localities_;
    std::unordered_map<std::string, std::vector<int>, NameHash, std::equal_to<>> byName_;
    std::unordered_set<std::string> codes_;
};

} // namespace lumetra::cerca
