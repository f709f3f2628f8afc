#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace lumetra::cerca {

// Every code postal-code mode finds each locality under, by 0-based record
// of localita.loc, in the order of locacap.cod: read whole in one piece of
// text, for a process that starts and ends at once.
class LocalityCodes {
public:
    // Reads folder's locacap.cod, whose entries lead into a localita.loc of
    // localityCount records: a MissingData error when there is none, an
    // IoError for an entry that leads outside localita.loc.
    LocalityCodes(const std::string& folder, int localityCount);

    // The codes of a record, separated by single spaces.
    std::string_view of(int record) const;

private:
    // Where each record's codes begin in text_, then the end (and one more
    // entry, used while reading).
    std::vector<std::uint32_t> starts_;
    std::string text_; // each code followed by a space
};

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
        // For a frazione, the 0-based record of its comune; -1 for any other
        // locality. A frazione has postal codes of its own and its comune's
        // name as its second name: a locality of the same province with
        // postal codes of its own too, whose second name is not the
        // frazione's (as a bilingual comune's would be).
        int frazioneOf = -1;
        // The 0-based records of a comune's frazioni, in file order.
        std::vector<int> frazioni;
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
    // A name of the table of names: its hash, and its records in byName_.
    struct NameSlot {
        std::size_t hash = 0;
        std::int32_t first = 0;
        std::int32_t count = 0; // 0: an empty slot
    };
    void indexNames();

    std::vector<Locality> localities_;
    // The records in the order of their names, those of a name together in
    // file order; an open-addressing table of the names (a power of two of
    // slots, at most half of them used), looked up as one of every row of an
    // address list is.
    std::vector<int> byName_;
    std::vector<NameSlot> nameSlots_;
    std::unordered_set<std::string> codes_;
};

} // namespace lumetra::cerca
