// A build with GeoNames' places from any file: the places it adds are
// localities a build can hold (names in the postal form within their
// field, their comune's province and name, a note within its field, codes
// of five digits each once), the report counts every row once, and a build
// that succeeds leaves a folder that passes the check with a note that
// stands for its localita.loc exactly when places were added.
#include "common/geonames_note.h"
#include "data/builder.h"
#include "data/checker.h"
#include "data/frazioni.h"
#include "data/text_rules.h"
#include "fuzz/fuzz_support.h"

#include <set>

using namespace lumetra;
namespace fs = std::filesystem;

namespace {

// The comune names cover several cases: Roma has several codes and no Cap, Bolzano has a Bil, one
// name ends in an apostrophe, and the last name has 34 characters, one more than a frazione's
// second line may hold.
constexpr std::string_view Localities = "Loc,Pv,Rec,Cap,Bil,Note,Caps\n"
                                        "CENTO,FE,,44042,,,\n"
                                        "BONDENO,FE,,44012,,,\n"
                                        "STRONGOLI,KR,,88816,,,\n"
                                        "ROMA,RM,,,,CAP DA 00118 A 00199,00118 00121 00199\n"
                                        "OLBIA,OT,,07026,,,\n"
                                        "SASSARI,SS,,07100,,,\n"
                                        "BOLZANO,BZ,,39100,BOZEN,,\n"
                                        "STALETTI',CZ,,88071,,,\n"
                                        "SAN VALENTINO IN ABRUZZO CITERIORE,PE,,65020,,,\n";
// These name the province of each Pv used above.
constexpr std::string_view Provinces =
    "Pv,Nome\nFE,Ferrara\nKR,Crotone\nRM,Roma\nOT,Gallura\nSS,Sassari\nBZ,Bolzano\n"
    "CZ,Catanzaro\nPE,Pescara\n";

struct Folders {
    fs::path source, places, output;
};

// Made once per run: the sources are written here only once, while each input rewrites the places
// file and removes the output.
const Folders& folders() {
    static const Folders f = [] {
        const fs::path root = fuzz::scratchFolder();
        Folders made{root / "source", root / "IT.txt", root / "lumetra"};
        fs::create_directories(made.source);
        fuzz::writeFile(made.source / "localita.csv", Localities);
        fuzz::writeFile(made.source / "province.csv", Provinces);
        return made;
    }();
    return f;
}

// Checks each placed frazione against the comuni it may name, then checks that the report's counts
// add up.
void checkPlaces(const data::Frazioni& frazioni, const std::vector<data::Locality>& comuni) {
    std::set<std::pair<std::string, std::string>> named; // Loc, Pv of the comuni
    for (const auto& comune : comuni)
        named.emplace(comune.rec.Loc, comune.rec.Pv);
    for (const auto& place : frazioni.localities) {
        const auto& rec = place.rec;
        // A name must be 1 to 39 characters long and have no lower-case letters.
        if (rec.Loc.empty() || rec.Loc.size() > 39 || data::hasLowerCase(rec.Loc))
            fuzz::fail("a frazione's name does not fit its field: " + rec.Loc);
        // The second line must be a (Loc, Pv) pair of a comune, so a frazione in CZ that names
        // CENTO, which is in FE, is rejected.
        if (!named.contains({rec.Bil, rec.Pv}))
            fuzz::fail("a frazione's second line is no comune of its province: " + rec.Bil);
        if (rec.Note.size() > 34 || rec.Bil.size() > 33)
            fuzz::fail("a frazione's note or second line does not fit: " + rec.Note);
        const std::set<std::string> codes(place.caps.begin(), place.caps.end());
        // The set has fewer members than caps exactly when a code repeats. Because fail never
        // returns, front() below is never reached on an empty list.
        if (place.caps.empty() || codes.size() != place.caps.size())
            fuzz::fail("a frazione's codes are none or repeated");
        for (const auto& code : place.caps)
            if (!data::isPostalCode(code))
                fuzz::fail("a frazione's code is not five digits: " + code);
        // Cap equals the first code exactly when that code is the only one. With caps {00118,
        // 00121}, Cap must not be 00118.
        if ((place.caps.size() == 1) != (rec.Cap == place.caps.front()))
            fuzz::fail("a frazione's own code is not its only one");
    }
    const auto& r = frazioni.report;
    // The eight outcome counts must add up to rows, so each row ends in exactly one outcome.
    if (r.comuni + r.genericCodes + r.formerCodes + r.unwritableNames + r.longComuneNames +
            r.withoutComune + r.placedByCode + r.placedByNearness !=
        r.rows)
        fuzz::fail("the report does not count every row once");
}

} // namespace

// Input: an IT.txt file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto& f = folders();
    fuzz::writeFile(f.places, std::string_view(reinterpret_cast<const char*>(data), size));

    std::vector<std::string> errors;
    // Places are checked directly only when the file reads without errors; the build below runs
    // either way.
    const auto places = data::readGeoNames(f.places, "IT.txt", errors);
    if (errors.empty()) {
        data::Sources sources = data::readSources(f.source, errors);
        // The fixed sources are known to be good, so an error here means the reader broke.
        if (!errors.empty())
            fuzz::fail("the fixed sources do not read");
        checkPlaces(data::placeFrazioni(places, sources.localities, sources.provinces),
                    sources.localities);
    }

    // Removing the output first means a failed build must leave no folder at all, and a successful
    // one starts from nothing.
    fs::remove_all(f.output);
    auto result = data::build(f.source, f.output, data::BuildScope::Everything, f.places);
    if (result.ok) {
        if (auto violations = data::check(f.output); !violations.empty())
            fuzz::fail("a built folder fails the check: " + violations.front());
        // The note file has to be present exactly when holdsGeoNamesPlaces says the folder holds
        // GeoNames places.
        const bool added = fs::exists(f.output / GeoNamesNoteFile);
        if (holdsGeoNamesPlaces(f.output.string()) != added)
            fuzz::fail("the note does not stand for the localita.loc it was written with");
    } else if (fs::exists(f.output)) {
        fuzz::fail("a failed build left a folder");
    }
    return 0;
}
