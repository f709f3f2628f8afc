// The whole build over any sources, into a folder built before: a build
// that succeeds leaves a folder that passes the check and that the readers
// read whole, with the files that are not the build's still there; a build
// that fails leaves the folder exactly as it was; neither leaves anything
// beside it.
#include "data/builder.h"
#include "data/checker.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/read_folder.h"

using namespace lumetra;
namespace fs = std::filesystem;

namespace {

constexpr std::string_view Localities = "Loc,Pv,Rec,Cap,Bil,Note,Caps\n"
                                        "ABANO TERME,PD,,35031,,,\n"
                                        "AGLIE',TO,,10011,,,\n"
                                        "BOLZANO,BZ,,39100,BOZEN,,\n"
                                        "NE,GE,,16040,,,\n"
                                        "NEBBIUNO,NO,,28010,,,\n"
                                        "ROMA,RM,,,,CAP DA 00118 A 00199,00118 00199\n"
                                        "SAMONE,TO,,10011,,,\n"
                                        "SAMONE,TN,,38059,,,\n"
                                        "ZUMPANO,CS,,87040,,,\n";
constexpr std::string_view Provinces = "Pv,Nome\nBZ,Bolzano\nCS,Cosenza\nGE,Genova\nNO,Novara\n"
                                       "PD,Padova\nRM,Roma\nTN,Trento\nTO,Torino\n";

struct Folders {
    fs::path source, work, output;
};

const Folders& folders() {
    static const Folders f = [] {
        Folders made{fuzz::scratchFolder() / "source", fuzz::scratchFolder() / "work", {}};
        made.output = made.work / "lumetra";
        fs::create_directories(made.source);
        fs::create_directories(made.work);
        fuzz::writeFile(made.source / "localita.csv", Localities);
        fuzz::writeFile(made.source / "province.csv", Provinces);
        if (!data::build(made.source, made.output).ok)
            fuzz::fail("the first build failed");
        fuzz::writeFile(made.output / "lumetra", "the program");
        return made;
    }();
    return f;
}

} // namespace

// Input: localita.csv, province.csv and zone/roma.csv as parts; a missing
// part is a missing file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto& f = folders();
    auto parts = fuzz::splitParts(data, size);
    fs::remove_all(f.source);
    fs::create_directories(f.source / "zone");
    const char* files[] = {"localita.csv", "province.csv", "zone/roma.csv"};
    for (std::size_t i = 0; i < 3 && i < parts.size(); ++i)
        fuzz::writeFile(f.source / files[i], parts[i]);

    const auto before = fuzz::snapshot(f.output);
    auto result = data::build(f.source, f.output);
    if (result.ok) {
        auto violations = data::check(f.output);
        if (!violations.empty())
            fuzz::fail("a built folder fails the check: " + violations.front());
        if (fuzz::readLocalityFolder(f.output, {"A", "0", "RM"}, true) != 0 ||
            fuzz::readCity(f.output, "roma", {"A", "V"}, true) != 0)
            fuzz::fail("a built folder gave an input/output error");
        if (fuzz::snapshot(f.output)["lumetra"] != "the program")
            fuzz::fail("a file that is not the build's was lost");
    } else if (fuzz::snapshot(f.output) != before) {
        fuzz::fail("a failed build changed the folder");
    }
    for (const auto& entry : fs::directory_iterator(f.work))
        if (entry.path() != f.output)
            fuzz::fail("left beside the folder: " + entry.path().string());
    return 0;
}
