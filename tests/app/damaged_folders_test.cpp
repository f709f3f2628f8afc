// Damaged data folders driven through typing, keys, mode switches, city
// choices and scrolling: each error is reported by the handler it ends, one
// box per user action at most, and the program goes on and ends normally.
// Built with the sanitizers (make test-sanitize), these runs also show that
// no error unwinds through Qt's code leaving memory behind.
#include "common/records.h"
#include "support/case_name.h"
#include "support/drive.h"
#include "support/fixtures.h"
#include "support/program_dir.h"

#include <QJsonObject>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

namespace lumetra::test {
namespace {

namespace fs = std::filesystem;
using data::test::patchRecord;

// A 16-bit record number far beyond every file of the fixture.
constexpr std::initializer_list<int> kFarAway = {0xFF, 0x7F};

// A driver step: one user action, or several keystrokes of which none shows
// a box.
struct Action {
    const char* step;
    // A file the action's one box names, or nullptr for no box.
    const char* box = nullptr;
};

struct DamageCase {
    const char* name;
    std::function<void(const ProgramDir&)> damage;
    std::vector<Action> actions;
    // A file the one box at start-up names, or nullptr for none.
    const char* startUpBox = nullptr;
    friend void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }
};

// Thirty localities in three orderings that differ (support/program_dir.h):
// the postal-code ordering has them from L029 (10000) to L000 (12900), then
// L000 and L001 again under 99900 and 99950. Roma has thirty streets, Napoli
// twelve, both with civic texts on every third.
const DamageCase kCases[] = {
    {"IndexRunOutsideTheLocalities",
     [](const ProgramDir& d) {
         patchRecord(d / "localita.lox", TChiaveRec::Size, 0, TChiaveRec::NumOffset, kFarAway);
     },
     // The run is refused before the window moves: the grid keeps the first
     // page, whose keys show nothing.
     {{"type l", "localita.lox"},
      {"type 0", "localita.lox"},
      {"type 1"},
      {"key Backspace", "localita.lox"},
      {"key Return"},
      {"key Down"},
      {"key PageUp"},
      {"key Escape"},
      {"menu perCAP1"},
      {"menu perLocalit1"},
      {"scroll ScrollBar1 4 20"}}},
    {"OrderingEntryOutsideTheLocalities",
     [](const ProgramDir& d) {
         patchRecord(d / "locacap.cod", TCapIndiceRec::Size, 3, TCapIndiceRec::NumOffset, kFarAway);
     },
     {{"menu perCAP1", "localita.loc"},
      {"type 9"},
      {"key Escape", "localita.loc"},
      {"key Return"},
      {"key PageDown"},
      {"key PageDown", "localita.loc"},
      {"scroll ScrollBar1 4 20"},
      {"scroll ScrollBar1 0"},
      {"scroll ScrollBar1 4 2", "localita.loc"},
      {"scroll ScrollBar1 2", "localita.loc"},
      {"menu perLocalit1"}}},
    // An ordering cut short ends before the last runs of its index: its mode
    // is refused each time it is entered (the box names the index and the
    // ordering), and the mode in use goes on.
    {"OrderingCutShort",
     [](const ProgramDir& d) { fs::resize_file(d / "locacap.cod", 10 * TCapIndiceRec::Size + 3); },
     {{"menu perCAP1", "locacap.cod"},
      {"type 12"},
      {"key Escape"},
      {"type 9"},
      {"scroll ScrollBar1 4 9"},
      {"menu perProvincia1"},
      {"menu perCAP1", "locacap.cod"}}},
    // A mode switch whose search of the mode it leaves fails, and whose first
    // page fails too: one box.
    {"ModeSwitchFailingTwice",
     [](const ProgramDir& d) {
         patchRecord(d / "locacap.cod", TCapIndiceRec::Size, 3, TCapIndiceRec::NumOffset, kFarAway);
         patchRecord(d / "locapv.cod", TPvIndiceRec::Size, 2, TPvIndiceRec::NumOffset, kFarAway);
     },
     {{"menu perCAP1", "locacap.cod"},
      {"type 9"},
      {"menu perProvincia1", "locacap.cod"},
      {"menu perCAP1", "locacap.cod"},
      {"type 1", "locacap.cod"},
      {"menu perLocalit1", "locacap.cod"}}},
    {"DamagedCityFiles",
     [](const ProgramDir& d) {
         patchRecord(d / "zone/roma.lox", TChiaveRec::Size, 0, TChiaveRec::NumOffset, kFarAway);
         data::test::writeBytes(d / "zone/napoli.lox", "xyz");
     },
     {{"menu Stradari1"},
      {"city 20"},
      {"type v", "roma.loc"},
      {"type i", "roma.loc"},
      {"key Escape"},
      {"city 13", "napoli.lox"},
      {"city 20"},
      {"key Return"},
      {"scroll ScrollBar2 3"},
      {"close"}}},
    {"StreetPointingOutsideItsCivicTexts",
     [](const ProgramDir& d) {
         patchRecord(d / "zone/napoli.loc", TViaRec::Size, 9, TViaRec::CivOffset, kFarAway);
     },
     {{"menu Stradari1"},
      {"city 13"},
      {"key Return"},
      {"key PageDown"},
      {"key PageDown", "napoli.civ"},
      {"scroll ScrollBar2 4 9", "napoli.civ"},
      {"scroll ScrollBar2 4 0"},
      {"key Escape"},
      {"type via s00"},
      {"type 9", "napoli.civ"},
      {"city 20"}}},
    // An index cut at a record boundary (the run of 999 lost) is refused each
    // time its mode is entered; the mode in use goes on.
    {"PostalCodeIndexCutAtARecordBoundary",
     [](const ProgramDir& d) { fs::resize_file(d / "locacap.cox", 30 * TChiaveRec::Size); },
     {{"menu perCAP1", "locacap.cox"},
      {"type l0"},
      {"key Return"},
      {"key PageDown"},
      {"menu perProvincia1"},
      {"menu perCAP1", "locacap.cox"},
      {"scroll ScrollBar1 4 20"}}},
    // A FIFO in place of a data file is refused at once, each time it would
    // be opened, and never waited on.
    {"FifosInPlaceOfDataFiles",
     [](const ProgramDir& d) {
         for (const char* file : {"locacap.cod", "zone/roma.lox"}) {
             d.remove(file);
             ASSERT_EQ(::mkfifo((d / file).c_str(), 0600), 0);
         }
     },
     {{"menu perCAP1", "locacap.cod"},
      {"type l01"},
      {"menu perCAP1", "locacap.cod"},
      {"menu Stradari1"},
      {"city 20", "roma.lox"},
      {"city 13"},
      {"type via"},
      {"city 20", "roma.lox"},
      {"close"}}},
    // An empty street index beside a street file of streets is refused each
    // time its city is chosen, and another city goes on.
    {"EmptyStreetIndex",
     [](const ProgramDir& d) { data::test::writeBytes(d / "zone/roma.lox", ""); },
     {{"menu Stradari1"},
      {"city 20", "roma.lox"},
      {"city 13"},
      {"type via s01"},
      {"key Return"},
      {"key PageDown"},
      {"city 20", "roma.lox"},
      {"close"}}},
    // Emptied or foreign locality files are refused each time their mode is
    // entered, at start-up too, and the mode in use goes on.
    {"EmptiedLocalityFiles",
     [](const ProgramDir& d) {
         for (const char* file : {"localita.lox", "locacap.cox", "locapv.cod"})
             fs::resize_file(d / file, 0);
     },
     {{"type l01"},
      {"menu perCAP1", "locacap.cox"},
      {"menu perProvincia1", "locapv.cod"},
      {"menu perLocalit1", "localita.lox"},
      {"scroll ScrollBar1 3"},
      {"menu Stradari1"},
      {"city 20"},
      {"type via"},
      {"close"}},
     "localita.lox"},
    // Length bytes beyond their fields are read up to the field's end: no
    // error anywhere.
    {"OversizedLengthBytes",
     [](const ProgramDir& d) {
         patchRecord(d / "localita.loc", TLocalitaRec::Size, 5, 0, {200});
         patchRecord(d / "localita.lox", TChiaveRec::Size, 1, 0, {255});
         patchRecord(d / "locacap.cod", TCapIndiceRec::Size, 4, 0, {90});
         patchRecord(d / "zone/roma.loc", TViaRec::Size, 2, 0, {255});
     },
     {{"type l0"},
      {"key Return"},
      {"key PageDown"},
      {"key PageDown"},
      {"menu perCAP1"},
      {"type 1"},
      {"menu Stradari1"},
      {"city 20"},
      {"type via"},
      {"key Return"},
      {"key PageDown"}}},
};

class DamagedFolders : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedFolders, GiveOneBoxPerActionAtMost) {
    const DamageCase& c = GetParam();
    ProgramDir dir{mixedLocalities(30),
                   sampleProvinces(),
                   {{"roma", numberedStreets(30)}, {"napoli", numberedStreets(12)}}};
    c.damage(dir);
    // A state after each action marks where its boxes end.
    QString script = "state";
    for (const Action& action : c.actions)
        script += QString("\n") + action.step + "\nstate";
    const DriveRun run = drive(dir.path(), script);

    EXPECT_EQ(run.exitCode, 0);
    EXPECT_FALSE(run.errorOutput.contains("escaped its handler"));
    std::vector<std::vector<QJsonObject>> boxes(1);
    for (const QJsonObject& line : run.lines) {
        EXPECT_FALSE(line.contains("error")) << line["error"].toString().toStdString();
        if (line.contains("StringGrid1"))
            boxes.emplace_back();
        else if (line.contains("message"))
            boxes.back().push_back(line["message"].toObject());
    }
    ASSERT_EQ(boxes.size(), c.actions.size() + 2);
    EXPECT_TRUE(boxes.back().empty()) << "a box while the windows close";
    std::vector<Action> steps{{"start-up", c.startUpBox}};
    steps.insert(steps.end(), c.actions.begin(), c.actions.end());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Action& action = steps[i];
        const std::vector<QJsonObject>& shown = boxes[i];
        if (!action.box) {
            EXPECT_TRUE(shown.empty()) << action.step << ": " << shown.size() << " boxes";
            continue;
        }
        ASSERT_EQ(shown.size(), 1U) << action.step;
        EXPECT_EQ(shown[0]["caption"].toString(), "Lumetra") << action.step;
        EXPECT_EQ(shown[0]["icon"].toString(), "stop") << action.step;
        EXPECT_TRUE(shown[0]["text"].toString().contains(action.box))
            << action.step << ": " << shown[0]["text"].toString().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Program, DamagedFolders, ::testing::ValuesIn(kCases), CaseName());

} // namespace
} // namespace lumetra::test
