// The street window at the edges of its data: empty and damaged files, a city
// that cannot be read after another was open, windows cut short by the end
// of the street file, and the row the grid remembers.
#include "common/csv_writer.h"
#include "common/io_error.h"
#include "common/records.h"
#include "data/builder.h"
#include "support/case_name.h"
#include "support/drive.h"
#include "support/fixtures.h"
#include "support/program_dir.h"
#include "support/qt_print.h"

#include <QJsonArray>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <vector>

namespace lumetra::test {
namespace {

namespace fs = std::filesystem;

// Roma: VIA S000 to VIA S029, a civic text on every third. Milano: twelve
// streets without civic texts (no civic file). Napoli: twelve with them.
Rows streetsWithoutCivics(int n) {
    Rows rows = numberedStreets(n);
    for (auto& row : rows)
        row[5].clear();
    return rows;
}

// Torino: CORSO S000 to CORSO S005, then VIA S006 to VIA S011, a civic text on
// every third: two keys, the run of VIA starting at 7.
Rows twoKeyStreets() {
    Rows rows = numberedStreets(12);
    for (std::size_t i = 0; i < 6; ++i)
        rows[i][0] = "CORSO" + rows[i][0].substr(3);
    return rows;
}

std::vector<int> range(int first, int last) {
    std::vector<int> entries(static_cast<std::size_t>(last - first + 1));
    std::iota(entries.begin(), entries.end(), first);
    return entries;
}

// Bari: VIA S000 to VIA S029, then ZONA S999: two keys, the run of ZONA
// starting at 31.
Rows streetsEndingInAnotherKey() {
    Rows rows = numberedStreets(30);
    rows.push_back({"ZONA S999", "VIA", "BA", "70100", "BARI 1", ""});
    return rows;
}

// Bari's index with its first key, VIA, made VIB; its last key still covers
// the last street.
void withoutKeyVia(const ProgramDir& d) {
    data::test::patchRecord(d / "zone/bari.lox", TChiaveRec::Size, 0, 3, {'B'});
}

struct EdgeCase {
    const char* name = "";
    std::function<void(const ProgramDir&)> before = {}; // damage before the program starts
    const char* script = "";
    std::vector<int> shown =
        {}; // the numbered streets in the grid, from row 0; none: one empty row
    int row = 0;
    int bar = 0;
    const char* note = ""; // the current row's civic text
    // The file that the one message box expected names, or nothing for none,
    // and what it says of it ("{dir}" stands for the program's folder).
    const char* failingFile = nullptr;
    const char* failure = "";
    bool cityOpen = true;
    friend void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }
};

const EdgeCase kCases[] = {
    // An empty civic-numbers file is a file of no civic texts: the city opens.
    {.name = "EmptyCivicFile",
     .before = [](const ProgramDir& d) { data::test::writeBytes(d / "zone/milano.civ", ""); },
     .script = "menu Stradari1\ncity 12\nkey Return",
     .shown = range(0, 6)},
    // An empty street file beside an index of keys (what a copy cut short
    // leaves) is refused when the city is chosen: nothing of it or of the
    // city before shows.
    {.name = "EmptyStreetFile",
     .before = [](const ProgramDir& d) { fs::resize_file(d / "zone/napoli.loc", 0); },
     .script = "menu Stradari1\ncity 20\ntype via s01\ncity 13",
     .failingFile = "zone/napoli.loc",
     .failure = "il file non ha voci, ma il suo indice {dir}/zone/napoli.lox ha 1 chiave: il file "
                "è incompleto o di un altro insieme di dati",
     .cityOpen = false},
    // A length byte beyond its field: the name alone, not the zeros after it.
    {.name = "LengthByteBeyondItsField",
     .before =
         [](const ProgramDir& d) {
             std::string bytes = data::test::readBytes(d / "zone/roma.loc");
             bytes[2 * TViaRec::Size] = char(200);
             data::test::writeBytes(d / "zone/roma.loc", bytes);
         },
     .script = "menu Stradari1\ncity 20\nkey Return",
     .shown = range(0, 6),
     .note = "CIVICI 0"},
    // Up and PgUp on row 0 of a window cut short by the end of the file step
    // back from the street in row 0.
    {.name = "PageUpFromAShortWindow",
     .script = "menu Stradari1\ncity 20\ntype via s028\nkey Return\nkey PageUp",
     .shown = range(21, 27),
     .bar = 21,
     .note = "CIVICI 21"},
    {.name = "LineUpFromAShortWindow",
     .script = "menu Stradari1\ncity 20\ntype via s028\nkey Return\nkey Up",
     .shown = range(27, 29),
     .bar = 27,
     .note = "CIVICI 27"},
    // An index without the key of the first three letters typed (Bari's
    // first key, VIA, made VIB): a longer text is looked for among the first four
    // streets, and the fourth is found; the fifth is not looked for.
    {.name = "FourthStreetFoundWithoutItsKey",
     .before = [](const ProgramDir& d) { withoutKeyVia(d); },
     .script = "menu Stradari1\ncity 1\ntype via s003\nkey Return",
     .shown = range(3, 9),
     .bar = 1,
     .note = "CIVICI 3"},
    {.name = "FifthStreetNotLookedForWithoutItsKey",
     .before = [](const ProgramDir& d) { withoutKeyVia(d); },
     .script = "menu Stradari1\ncity 1\ntype via s004\nkey Return",
     .shown = range(0, 6),
     .note = "CIVICI 0"},
    // After a thumb release the grid remembers the row it has made current:
    // switching away and back highlights it, not the row before the release.
    {.name = "ThumbReleaseRemembersRow0",
     .script = "menu Stradari1\ncity 20\nkey Return\nkey Down\nkey Down\n"
               "scroll ScrollBar2 4 10\napp deactivate\napp activate",
     .shown = range(10, 16),
     .bar = 10},
    // A city that cannot be read after another was open is refused: nothing
    // of either shows.
    {.name = "DamagedIndexAfterAGoodCity",
     .before = [](const ProgramDir& d) { data::test::writeBytes(d / "zone/napoli.lox", "xyz"); },
     .script = "menu Stradari1\ncity 20\ntype via s01\nkey Return\ncity 13",
     .failingFile = "zone/napoli.lox",
     .failure = "file più corto di un record",
     .cityOpen = false},
    // The index leads outside the street file: the message names the index
    // and its entry, and the window stays as it was.
    {.name = "RunStartBeyondTheStreetFile",
     .before =
         [](const ProgramDir& d) {
             std::string bytes = data::test::readBytes(d / "zone/roma.lox");
             bytes[TChiaveRec::NumOffset] = char(500 & 0xFF);
             bytes[TChiaveRec::NumOffset + 1] = char(500 >> 8);
             data::test::writeBytes(d / "zone/roma.lox", bytes);
         },
     .script = "menu Stradari1\ncity 20\ntype v\nkey Return",
     .shown = range(0, 6),
     .note = "CIVICI 0",
     .failingFile = "zone/roma.lox",
     .failure = "il record 1 rimanda al record 500, fuori da {dir}/zone/roma.loc (30 record)"},
    // A street index larger than 16-bit record numbers reach is refused when
    // it is opened: the city is refused.
    {.name = "OversizedStreetIndexIsRefusedAtOpen",
     .before = [](const ProgramDir& d) { fs::resize_file(d / "zone/napoli.lox", 1 << 30); },
     .script = "menu Stradari1\ncity 13",
     .failingFile = "zone/napoli.lox",
     .failure = "file troppo grande: 178956970 record, il formato ne ammette al più 32767",
     .cityOpen = false},
    // An empty index beside a street file of streets is none of it: the city
    // is refused, never searched as one whose keys match nothing.
    {.name = "EmptyStreetIndex",
     .before = [](const ProgramDir& d) { data::test::writeBytes(d / "zone/roma.lox", ""); },
     .script = "menu Stradari1\ncity 20",
     .failingFile = "zone/roma.lox",
     .failure = "l'indice non ha chiavi, ma {dir}/zone/roma.loc ha 30 voci: l'indice è "
                "incompleto o di un altro insieme di dati",
     .cityOpen = false},
    // The index of another city (Napoli's: one run, VIA) whose last key is
    // this one's: its runs are not this city's.
    {.name = "StreetIndexOfAnotherCity",
     .before =
         [](const ProgramDir& d) {
             fs::copy_file(d / "zone/napoli.lox", d / "zone/torino.lox",
                           fs::copy_options::overwrite_existing);
         },
     .script = "menu Stradari1\ncity 22",
     .failingFile = "zone/torino.lox",
     .failure = "il record 1 non corrisponde a {dir}/zone/torino.loc: la sua serie, dalla voce 1 "
                "alla voce 12, comincia con \"COR\" e finisce con \"VIA\": l'indice è di un altro "
                "insieme di dati o è danneggiato",
     .cityOpen = false},
    // An empty street file with an empty index is a city of no streets:
    // there is nothing to find, and nothing is read.
    {.name = "EmptyStreetFileAndIndex",
     .before =
         [](const ProgramDir& d) {
             fs::resize_file(d / "zone/torino.loc", 0);
             fs::resize_file(d / "zone/torino.lox", 0);
         },
     .script = "menu Stradari1\ncity 22\ntype via\nkey Return"},
    // An index cut at a record boundary would leave the streets of its lost
    // runs unfound: the city is refused when it is opened.
    {.name = "StreetIndexCutAtARecordBoundary",
     .before =
         [](const ProgramDir& d) { fs::resize_file(d / "zone/torino.lox", TChiaveRec::Size); },
     .script = "menu Stradari1\ncity 22",
     .failingFile = "zone/torino.lox",
     .failure = "l'ultima chiave, \"COR\", non è quella dell'ultima voce di {dir}/zone/torino.loc, "
                "\"VIA\": l'indice è incompleto o di un altro insieme di dati",
     .cityOpen = false},
    // A FIFO in place of a city's file is refused at once, not waited on.
    {.name = "FifoInPlaceOfTheCivicFile",
     .before =
         [](const ProgramDir& d) {
             d.remove("zone/napoli.civ");
             ASSERT_EQ(::mkfifo((d / "zone/napoli.civ").c_str(), 0600), 0);
         },
     .script = "menu Stradari1\ncity 20\ncity 13",
     .failingFile = "zone/napoli.civ",
     .failure = "non è un file di dati ma una FIFO",
     .cityOpen = false},
    // Street 4 leads to civic text 2 of a civic file cut to one.
    {.name = "ReadErrorOnTheFirstPageAfterAGoodCity",
     .before =
         [](const ProgramDir& d) { fs::resize_file(d / "zone/napoli.civ", TCivicoRec::Size); },
     .script = "menu Stradari1\ncity 20\ntype via s01\nkey Return\ncity 13",
     .failingFile = "zone/napoli.loc",
     .failure = "il record 4 rimanda al record 2, fuori da {dir}/zone/napoli.civ (1 record)",
     .cityOpen = false},
};

class StreetEdges : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(StreetEdges, LeaveTheWindowSound) {
    const EdgeCase& c = GetParam();
    ProgramDir dir{numberedLocalities(10),
                   sampleProvinces(),
                   {{"roma", numberedStreets(30)},
                    {"milano", streetsWithoutCivics(12)},
                    {"napoli", numberedStreets(12)},
                    {"torino", twoKeyStreets()},
                    {"bari", streetsEndingInAnotherKey()}}};
    if (c.before)
        c.before(dir);
    auto run = drive(dir.path(), QString(c.script) + "\nstate");
    for (const auto& line : run.lines)
        EXPECT_FALSE(line.contains("error")) << line["error"].toString().toStdString();
    const auto shownMessages = run.messages();
    const QStringList messages(shownMessages.begin(), shownMessages.end());
    if (c.failingFile) {
        QString path = QString::fromStdString((dir / c.failingFile).string());
        QString failure = QString::fromUtf8(c.failure).replace(
            "{dir}", QString::fromStdString(dir.path().string()));
        EXPECT_EQ(messages.join('\n').toStdString(),
                  ("Lumetra|stop|Errore di I/O su " + path + ": " + failure + "\r" + IoErrorRemedy)
                      .toStdString());
    } else {
        EXPECT_TRUE(messages.empty()) << messages.join('\n').toStdString();
    }

    QJsonObject s = run.state();
    QJsonObject z = s["Zone"].toObject();
    QJsonObject grid = z["StringGrid2"].toObject();
    if (!c.cityOpen) {
        // The arrangement of a refused city.
        EXPECT_EQ(z["ComboBox1"].toObject()["top"].toInt(), 48);
        EXPECT_EQ(z["Label2"].toObject()["top"].toInt(), 51);
        for (const char* hidden : {"LCapGen", "Label1", "Panel2"})
            EXPECT_FALSE(z[hidden].toBool()) << hidden;
        EXPECT_FALSE(z["ECapGen"].toObject()["visible"].toBool());
        EXPECT_FALSE(z["CercaZona"].toObject()["visible"].toBool());
        EXPECT_EQ(z["CercaZona"].toObject()["text"].toString(), "");
        EXPECT_FALSE(grid["focus"].toBool());
        return;
    }
    EXPECT_TRUE(z["Panel2"].toBool());
    EXPECT_TRUE(s["Zonec"].toObject()["HasCivici"].toBool());
    QStringList expected;
    for (int n : c.shown)
        expected << QString::asprintf("VIA S%03d", n);
    if (expected.empty())
        expected << QString(); // the one row of an empty window
    QStringList names;
    for (const auto& row : grid["cells"].toArray())
        names << row[0].toString();
    EXPECT_EQ(names, expected);
    EXPECT_EQ(grid["row"].toInt(), c.row);
    EXPECT_EQ(s["Zonec"].toObject()["StreetSavedRow"].toInt(), c.row);
    EXPECT_EQ(z["ScrollBar2"].toObject()["position"].toInt(), c.bar);
    EXPECT_TRUE(grid["focus"].toBool());
    EXPECT_EQ(grid["selection"].toArray(), (QJsonArray{0, c.row, 1, c.row}));
    QJsonObject notes = z["notes"].toObject();
    EXPECT_EQ(notes["text"].toString(), c.note);
    EXPECT_EQ(notes["visible"].toBool(), *c.note != '\0');
}

INSTANTIATE_TEST_SUITE_P(StreetWindow, StreetEdges, ::testing::ValuesIn(kCases), CaseName());

const char* const kCityChanged =
    "Ricerca Vie e/o Piazze|information|I file dello stradario sono stati cambiati mentre "
    "Lumetra era aperto.\rLumetra li ha riaperti: la ricerca riparte dall'inizio.";

// Another city's files put in place of Roma's while it is open: copied over
// them, as `cp` does, moved in under their names, as package upgrades and
// most copy tools do, or built in with the streets builder, which exchanges
// the whole zone folder. The next action that reads them, a keystroke or a
// scroll, finds them changed, says so and chooses the city again. Nothing is
// read through the index of the files before, whose run of VIA starts at the
// first street (the new one's at the seventh).
TEST(StreetFilesReplaced, AreOpenedAgain) {
    const char* const files[] = {"zone/roma.loc", "zone/roma.lox", "zone/roma.civ"};
    const struct {
        const char* name;
        std::function<void(const ProgramDir& dir, const ProgramDir& other)> replace;
    } ways[] = {
        {"WrittenOverInPlace",
         [&](const ProgramDir& dir, const ProgramDir& other) {
             for (const char* file : files)
                 data::test::writeBytes(dir / file, data::test::readBytes(other / file));
         }},
        {"MovedInUnderTheirNames",
         [&](const ProgramDir& dir, const ProgramDir& other) {
             for (const char* file : files)
                 fs::rename(other / file, dir / file);
         }},
        {"BuiltInByTheStreetsBuilder",
         [](const ProgramDir& dir, const ProgramDir&) {
             data::test::TempDir source;
             fs::create_directories(source.path() / "zone");
             writeCsv(source.path() / "zone" / "roma.csv",
                      {"Via", "Denom", "Pv", "Cap", "Uff", "Civici"}, twoKeyStreets());
             ASSERT_TRUE(data::build(source.path(), dir.path(), data::BuildScope::Streets).ok);
         }},
    };
    const struct {
        const char* later;
        std::vector<QString> shown;
    } cases[] = {
        {"type x\ntype via",
         {"VIA S006", "VIA S007", "VIA S008", "VIA S009", "VIA S010", "VIA S011"}},
        {"scroll ScrollBar2 3",
         {"CORSO S000", "CORSO S001", "CORSO S002", "CORSO S003", "CORSO S004", "CORSO S005",
          "VIA S006"}},
    };
    for (const auto& way : ways) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(way.name) + ", " + c.later);
            ProgramDir dir{
                numberedLocalities(10), sampleProvinces(), {{"roma", numberedStreets(12)}}};
            ProgramDir other{
                numberedLocalities(10), sampleProvinces(), {{"roma", twoKeyStreets()}}};
            auto run = drive(
                dir.path(), "menu Stradari1\ncity 20\ntype via s00",
                [&] { way.replace(dir, other); }, QString(c.later) + "\nstate");
            EXPECT_EQ(run.messages(), std::vector<QString>{kCityChanged});
            std::vector<QString> names;
            for (const auto& row :
                 run.state()["Zone"].toObject()["StringGrid2"].toObject()["cells"].toArray())
                names.push_back(row[0].toString());
            EXPECT_EQ(names, c.shown);
        }
    }
}

// Only the civic-numbers file of the city open rewritten in place (its texts
// changed, its size the same): the next action opens the city again, with
// the usual box, and shows the new texts.
TEST(StreetFilesReplaced, ACivicFileRewrittenAloneOpensTheCityAgain) {
    ProgramDir dir{numberedLocalities(10), sampleProvinces(), {{"roma", numberedStreets(12)}}};
    auto run = drive(
        dir.path(), "menu Stradari1\ncity 20\nkey Return",
        [&] {
            std::string texts = data::test::readBytes(dir / "zone/roma.civ");
            for (std::size_t at = texts.find("CIVICI"); at != std::string::npos;
                 at = texts.find("CIVICI", at))
                texts.replace(at, 6, "NUOVI!");
            data::test::writeBytes(dir / "zone/roma.civ", texts);
        },
        "scroll ScrollBar2 1\nkey Return\nstate");
    EXPECT_EQ(run.messages(), std::vector<QString>{kCityChanged});
    const QJsonObject zone = run.state()["Zone"].toObject();
    EXPECT_EQ(zone["notes"].toObject()["text"].toString(), "NUOVI! 0");
}

} // namespace
} // namespace lumetra::test
