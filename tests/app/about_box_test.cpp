// The About box on the real window, through the scenario driver: clicks on the
// cover, the credits and OK, its two timers in virtual time, the hint line,
// and what the credits area shows.
#include "support/drive.h"
#include "support/fixtures.h"
#include "support/program_dir.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>

namespace lumetra::test {
namespace {

const QString kOpen = "menu InformazionesuLumetra1\n";

QJsonObject aboutOf(const QJsonObject& state) {
    return state["about"].toObject();
}

class AboutBox : public ::testing::Test {
protected:
    ProgramDir dir{sampleLocalities(), sampleProvinces()};
};

// The box's state after a script, in the order of its fields.
struct Expected {
    QString coverState;
    int left, width, imageLeft;
    bool timer1, timer2;
    int offset, page;
};

struct BoxCase {
    const char* name;
    const char* script; // after the box has opened
    Expected expected;
    friend void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }
};

class BoxScript : public AboutBox, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(BoxScript, LeavesTheCoverAndTimersAsTheFiguresSay) {
    const BoxCase& c = GetParam();
    const QJsonObject s = drive(dir.path(), kOpen + c.script + "\nstate").state();
    ASSERT_EQ(s["active"].toString(), "AboutBox");
    const QJsonObject a = aboutOf(s);
    const Expected& e = c.expected;
    EXPECT_EQ(a["CoverState"].toString(), e.coverState);
    EXPECT_EQ(a["Panel4"].toObject()["left"].toInt(), e.left);
    EXPECT_EQ(a["Panel4"].toObject()["width"].toInt(), e.width);
    EXPECT_EQ(a["Image1"].toObject()["left"].toInt(), e.imageLeft);
    EXPECT_EQ(a["Timer1"].toObject()["running"].toBool(), e.timer1);
    EXPECT_EQ(a["Timer2"].toObject()["running"].toBool(), e.timer2);
    EXPECT_EQ(a["CreditsOffset"].toInt(), e.offset);
    EXPECT_EQ(a["CreditsPage"].toInt(), e.page);
    EXPECT_EQ(a["ClosedCoverWidth"].toInt(), 136);
    EXPECT_EQ(a["ClosedImageLeft"].toInt(), 51);
    EXPECT_EQ(a["focus"].toString(), "BitBtn1");
}

INSTANTIATE_TEST_SUITE_P(
    About, BoxScript,
    ::testing::Values(
        BoxCase{"Opened", "", {"", 1, 136, 51, false, false, 0, 0}},
        BoxCase{"ThePictureOpensTheCover",
                "click Image1\ntick Timer2",
                {"apri", -1, 136, 49, false, true, 0, 0}},
        BoxCase{"CreditsStartInTick25",
                "click Panel4\ntick Timer2 25\ntick Timer1 2",
                {"apri", -1, 88, 1, true, true, 2, 0}},
        // A timer ticks only while it runs: the cover stops after tick 70.
        BoxCase{"OpeningTakes70Ticks",
                "click Panel4\ntick Timer2 100",
                {"apri", -1, 0, -87, true, false, 0, 0}},
        BoxCase{"CreditsCloseTheCover",
                "click Panel4\ntick Timer2 70\ntick Timer1 30\nclick PaintBox1\ntick Timer2 70",
                {"chiudi", 1, 136, 51, false, false, 0, 0}},
        BoxCase{"ACoverClickWhileOpeningChangesNothing",
                "click Panel4\ntick Timer2 10\nclick Image1\ntick Timer2 10",
                {"apri", -1, 98, 11, false, true, 0, 0}},
        BoxCase{"TheCreditsReverseAnOpening",
                "click Panel4\ntick Timer2 30\ntick Timer1 4\nclick PaintBox1\ntick Timer2 29",
                {"chiudi", -1, 136, 49, true, true, 4, 0}},
        BoxCase{"TheCoverReversesAClosing",
                "click Panel4\ntick Timer2 70\nclick PaintBox1\ntick Timer2 20\nclick Panel4\n"
                "tick Timer2 30",
                {"apri", -1, 0, -87, true, false, 0, 0}},
        BoxCase{"ActivationKeepsTheClosedGeometry",
                "click Panel4\ntick Timer2 70\napp deactivate\napp activate\nclick PaintBox1\n"
                "tick Timer2 70",
                {"chiudi", 1, 136, 51, false, false, 0, 0}},
        // Virtual time: the cover ticks at 40, 80, ... 1000 ms; the credits
        // start in the cover's tick 25 and tick at 1030, 1060, ...
        BoxCase{
            "WaitRunsTheCover", "click Panel4\nwait 1000", {"apri", -1, 88, 1, true, true, 0, 0}},
        BoxCase{"WaitRunsBothTimers",
                "click Panel4\nwait 1000\nwait 120",
                {"apri", -1, 82, -5, true, true, 4, 0}},
        BoxCase{"WaitPastTheOpening",
                "click Panel4\nwait 7030",
                {"apri", -1, 0, -87, true, false, 1, 1}},
        BoxCase{"EscapeDoesNotClose", "key Escape", {"", 1, 136, 51, false, false, 0, 0}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(AboutBox, OkWhileMovingClosesAndTheNextBoxStartsClosedWithTheAuthorPage) {
    auto run =
        drive(dir.path(), kOpen +
                              "click Panel4\ntick Timer2 40\ntick Timer1 250\nstate\n"
                              "click BitBtn1\nstate\n" +
                              kOpen + "state\nclick Panel4\ntick Timer2 25\ntick Timer1\nstate");
    auto states = run.states();
    ASSERT_EQ(states.size(), 4u);
    EXPECT_EQ(aboutOf(states[0])["CreditsPage"].toInt(), 1);
    EXPECT_EQ(states[1]["active"].toString(), "CapF");
    const QJsonObject closed = aboutOf(states[1]);
    EXPECT_EQ(closed["CoverState"].toString(), "");
    EXPECT_EQ(closed["CreditsOffset"].toInt(), 0);
    EXPECT_EQ(closed["CreditsPage"].toInt(), 0);
    EXPECT_FALSE(closed.contains("Panel4"));

    const QJsonObject next = aboutOf(states[2]);
    EXPECT_EQ(states[2]["active"].toString(), "AboutBox");
    EXPECT_EQ(next["Panel4"].toObject(), (QJsonObject{{"left", 1}, {"width", 136}}));
    EXPECT_EQ(next["Image1"].toObject()["left"].toInt(), 51);
    EXPECT_FALSE(next["Timer1"].toObject()["running"].toBool());
    EXPECT_EQ(aboutOf(states[3])["CreditsOffset"].toInt(), 1);
    EXPECT_EQ(aboutOf(states[3])["CreditsPage"].toInt(), 0);
}

// The version is the build's, the platform the one it runs on.
TEST_F(AboutBox, ShowsTheProgramsVersionAndPlatform) {
    const QJsonObject about = aboutOf(drive(dir.path(), kOpen + "state").state());
    EXPECT_EQ(about["Label4"].toString(), "Versione " LUMETRA_VERSION);
    EXPECT_EQ(about["Label5"].toString(), "per Linux");
}

TEST_F(AboutBox, EnterPressesOk) {
    auto run = drive(dir.path(), kOpen + "click Panel4\ntick Timer2 3\nkey Return\nstate");
    EXPECT_EQ(run.state()["active"].toString(), "CapF");
    EXPECT_EQ(aboutOf(run.state())["CoverState"].toString(), "");
}

TEST_F(AboutBox, TheHintLineFollowsThePointerOverTheBox) {
    auto run = drive(dir.path(), kOpen + "hover Label4\nstate\nhover Image1\nstate\n"
                                         "hover BitBtn1\nstate\nclick Panel4\ntick Timer2 70\n"
                                         "hover PaintBox1\nstate\nhover none\nstate");
    auto states = run.states();
    ASSERT_EQ(states.size(), 5u);
    const char* const hints[] = {"Versione programma", "Click per altre informazioni sul programma",
                                 "Torna a Lumetra", "Click per chiudere", "Click per chiudere"};
    for (size_t i = 0; i < states.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(aboutOf(states[i])["InfoHint"].toObject()["caption"].toString(), hints[i]);
        EXPECT_EQ(aboutOf(states[i])["MouseInside"].toBool(), i < 4);
        EXPECT_EQ(states[i]["CapHint"].toString(), "");
    }
}

// What the credits area shows, from a snapshot of its panel: the area (the
// paint box) lies one pixel into the panel.
class CreditsArea {
public:
    explicit CreditsArea(const QImage& panel) : panel_(panel) {}

    int height() const { return panel_.height() - 2; }
    // Whether any pixel of the rows from top to bottom (excluded) of the area,
    // from column left on, differs from the background.
    bool inked(int top, int bottom, int left = 0) const {
        return any(top, bottom, left, [](QColor c) { return c != QColor(192, 192, 192); });
    }
    // Whether any pixel of the area is tinted red.
    bool red() const {
        return any(0, height(), 0, [](QColor c) { return c.red() - c.blue() > 60; });
    }

private:
    template <class Test> bool any(int top, int bottom, int left, Test test) const {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < panel_.width() - 2; ++x)
                if (test(panel_.pixelColor(x + 1, y + 1)))
                    return true;
        return false;
    }

    QImage panel_;
};

// The credits panel after script, on a screen of ppi pixels per inch.
CreditsArea snapshot(const ProgramDir& dir, const QString& script, int ppi = 96) {
    const ScreenAt screen(ppi);
    QTemporaryDir pictures;
    const QString file = pictures.filePath("credits.png");
    drive(dir.path(), kOpen + script + "\nsnapshot Panel2 " + file, screen.environment());
    QImage image(file);
    if (image.isNull())
        throw std::runtime_error("no snapshot of the credits panel");
    return CreditsArea(image);
}

TEST_F(AboutBox, ABlankLineWipesWhatTheLineAboveLeftBehind) {
    // 45 ticks into the description page, "Il programma" (design y 80) is
    // drawn at 35 in a cell 15 pixels high, its blank line where the cell
    // ends, at 50, and the next line at 55. Its descenders, drawn one pixel
    // lower on each tick before, left nothing below its cell.
    auto area = snapshot(dir, "click Panel4\ntick Timer2 70\ntick Timer1 245");
    EXPECT_TRUE(area.inked(35, 50));
    EXPECT_FALSE(area.inked(50, 55));
    EXPECT_TRUE(area.inked(55, 61));
}

TEST_F(AboutBox, AChangeOfFontClearsTheArea) {
    // At 192 pixels per inch the area's design font scales to 22 pixels and
    // the author page's 8 points make 21: the first tick's lines, written in
    // the design font, are wiped by the change; the second tick's stay.
    const QString open = "click Panel4\ntick Timer2 200\n";
    auto first = snapshot(dir, open + "tick Timer1", 192);
    ASSERT_EQ(first.height(), 126);
    EXPECT_FALSE(first.inked(0, 126));
    auto second = snapshot(dir, open + "tick Timer1 2", 192);
    EXPECT_TRUE(second.inked(116, 126)); // the rights line at (60 - 2) × 2
    // At 96 the design font is the author page's: its first tick stays.
    EXPECT_TRUE(snapshot(dir, "click Panel4\ntick Timer2 70\ntick Timer1 10").inked(50, 61));
    // The description page writes in red from its second tick on.
    auto description = snapshot(dir, "click Panel4\ntick Timer2 70\ntick Timer1 230");
    EXPECT_TRUE(description.inked(50, 61));
    EXPECT_TRUE(description.red());
}

TEST_F(AboutBox, TheCoverLeavesNoCreditsBehindIt) {
    // The credits scroll on while the cover closes over them; opened again to
    // a width of 90, the cover uncovers an empty area from column 88 on.
    auto area = snapshot(dir, "click Panel4\ntick Timer2 70\ntick Timer1 40\nclick PaintBox1\n"
                              "tick Timer2 30\ntick Timer1 10\ntick Timer2 40\nclick Panel4\n"
                              "tick Timer2 24");
    EXPECT_FALSE(area.inked(0, 61, 88));
    // Before the closing, the same columns held the credits.
    auto before = snapshot(dir, "click Panel4\ntick Timer2 70\ntick Timer1 40");
    EXPECT_TRUE(before.inked(0, 61, 88));
}

// With places from GeoNames in the data, the description page ends with
// their credit: 175 ticks into the page its own lines have left the area and
// the credit alone is in it. Without them the area is empty then, and so it
// is when the note beside the files stands for another localita.loc than
// theirs (one put back by other means, as a package upgrade does).
TEST_F(AboutBox, TheCreditsNameGeoNamesWhileItsPlacesAreInTheData) {
    data::test::TempDir source;
    const auto file = source.path() / "IT.txt";
    data::test::writeBytes(file, "IT\t33020\tCasali Di Zuglio\tFriuli\t06\tUdine\tUD\t\t\t46.46"
                                 "\t13.02\t\n");
    const ProgramDir withPlaces(sampleLocalities(), sampleProvinces(), {}, file);
    const QString script = "click Panel4\ntick Timer2 70\ntick Timer1 375";
    // The credit at design y 180 lies at 5; the descenders of the line at
    // 160 may still touch the area's first rows.
    auto credit = snapshot(withPlaces, script);
    EXPECT_TRUE(credit.inked(3, 20));
    EXPECT_TRUE(credit.red());
    EXPECT_FALSE(credit.inked(20, 61));
    EXPECT_FALSE(snapshot(dir, script).inked(3, 61));

    std::filesystem::copy_file(dir / "localita.loc", withPlaces / "localita.loc",
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_FALSE(snapshot(withPlaces, script).inked(3, 61));
}

} // namespace
} // namespace lumetra::test
