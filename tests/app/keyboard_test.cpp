// Every function of the program reached with the keyboard alone: the menus
// by their access keys, the searches, the grids, the detail sheets with
// their values and their print, the street window with its city list, open
// and closed, and "Esci", the Info box's credits, the help and the end.
#include "support/drive.h"
#include "support/program_dir.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <functional>

namespace lumetra::test {
namespace {

QJsonObject zone(const QJsonObject& state) {
    return state["Zone"].toObject();
}

QJsonObject sheet(const QJsonObject& state) {
    return state["sheet"].toObject();
}

struct Step {
    const char* keys; // key and type actions only, or the answer the next print dialog gets
    std::function<void(const QJsonObject& state)> check;
};

TEST(Keyboard, ReachesEveryFunction) {
    ProgramDir dir{sampleLocalities(), sampleProvinces(), {{"roma", numberedStreets(20)}}};
    const Step steps[] = {
        {"type roma\nkey Return",
         [](const QJsonObject& s) {
             EXPECT_TRUE(s["StringGrid1"].toObject()["focus"].toBool());
             EXPECT_EQ(s["StringGrid1"].toObject()["cells"].toArray()[0].toArray()[0], "ROMA");
         }},
        {"key C+Ctrl",
         [](const QJsonObject& s) {
             EXPECT_TRUE(s["clipboard"].toString().startsWith("ROMA\tRM"));
         }},
        // The sheet opens on "Esci"; Tab reaches its values, which copy;
        // Escape leaves it open.
        {"key Return", [](const QJsonObject& s) { EXPECT_EQ(sheet(s)["focus"], "OKButton"); }},
        {"key Tab\nkey C+Ctrl\nkey Escape",
         [](const QJsonObject& s) {
             EXPECT_EQ(s["active"], "Dettagli");
             EXPECT_EQ(sheet(s)["focus"], "ELoc");
             EXPECT_EQ(s["clipboard"], "ROMA");
         }},
        {"key Tab\nkey Tab", [](const QJsonObject& s) { EXPECT_EQ(sheet(s)["focus"], "EPro"); }},
        {"print cancel\nkey S+Alt",
         [](const QJsonObject& s) { EXPECT_EQ(s["active"], "Dettagli"); }},
        {"key E+Alt", [](const QJsonObject& s) { EXPECT_EQ(s["active"], "CapF"); }},
        // The modes by the menu's access keys.
        {"key Escape\nkey R+Alt\nkey C\ntype 00118",
         [](const QJsonObject& s) {
             EXPECT_EQ(s["checkedMode"], "perCAP1");
             EXPECT_EQ(s["StringGrid1"].toObject()["cells"].toArray()[0].toArray()[2], "00118");
         }},
        {"key R+Alt\nkey P",
         [](const QJsonObject& s) { EXPECT_EQ(s["checkedMode"], "perProvincia1"); }},
        {"key R+Alt\nkey L",
         [](const QJsonObject& s) { EXPECT_EQ(s["checkedMode"], "perLocalit1"); }},
        // The Info box: Tab reaches the picture, Space opens the credits and
        // Enter closes them; Alt+O closes the box.
        {"key G+Alt\nkey I\nkey Tab\nkey Space",
         [](const QJsonObject& s) {
             EXPECT_EQ(s["about"].toObject()["focus"], "Image1");
             EXPECT_EQ(s["about"].toObject()["CoverState"], "apri");
         }},
        {"key Return",
         [](const QJsonObject& s) { EXPECT_EQ(s["about"].toObject()["CoverState"], "chiudi"); }},
        {"key O+Alt", [](const QJsonObject& s) { EXPECT_EQ(s["active"], "CapF"); }},
        // The street window: the open list is browsed without choosing, Enter
        // chooses; the search, the grid, the sheet, then "Esci" by Tab.
        {"key F+Alt\nkey Z\nkey Down+Alt\ntype ro\nkey Down\nkey Up",
         [](const QJsonObject& s) {
             EXPECT_EQ(s["active"], "Zone");
             EXPECT_EQ(zone(s)["ComboBox1"].toObject()["index"], -1);
         }},
        {"key Return",
         [](const QJsonObject& s) {
             EXPECT_EQ(zone(s)["ComboBox1"].toObject()["index"], 20);
             EXPECT_TRUE(zone(s)["CercaZona"].toObject()["focus"].toBool());
         }},
        {"type via s005\nkey Return\nkey Down",
         [](const QJsonObject& s) {
             const QJsonObject grid = zone(s)["StringGrid2"].toObject();
             EXPECT_TRUE(grid["focus"].toBool());
             EXPECT_EQ(grid["cells"].toArray()[grid["row"].toInt()].toArray()[0], "VIA S006");
         }},
        {"key Return\nkey Tab\nkey Tab",
         [](const QJsonObject& s) {
             EXPECT_EQ(s["active"], "DettagliZone");
             EXPECT_EQ(sheet(s)["focus"], "ECitZon");
         }},
        {"key E+Alt\nkey Tab",
         [](const QJsonObject& s) {
             EXPECT_TRUE(zone(s)["BitBtn1"].toObject()["focus"].toBool());
         }},
        {"key Space",
         [](const QJsonObject& s) {
             EXPECT_EQ(s["active"], "CapF");
             EXPECT_TRUE(s["Zone"].isUndefined());
         }},
    };
    QString script;
    for (const Step& step : steps)
        script += QString::fromUtf8(step.keys) + "\nstate\n";
    const DriveRun run = drive(dir.path(), script + "key F1\nkey F+Alt\nkey E");
    EXPECT_TRUE(run.messages().empty());
    const auto states = run.states();
    ASSERT_EQ(states.size(), std::size(steps));
    for (std::size_t i = 0; i < states.size(); ++i) {
        SCOPED_TRACE(steps[i].keys);
        steps[i].check(states[i]);
    }
    ASSERT_EQ(run.prints().size(), 1u);
    EXPECT_TRUE(run.prints()[0]["cancelled"].toBool());
    bool helped = false;
    for (const QJsonObject& line : run.lines)
        helped = helped || line.contains("help");
    EXPECT_TRUE(helped);
    EXPECT_TRUE(run.lines.back()["terminated"].toBool());
}

} // namespace
} // namespace lumetra::test
