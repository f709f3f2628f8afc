// lumetra-cerca finds what the main window finds: for each text of a table,
// typed into the window's search box through the scenario driver and given
// to the tool, the window's page and the tool's first rows are the same
// localities, and the window shows a failed search exactly when the tool
// finds nothing; on the bundled data the tool's rows are every row of the
// sources that the text begins.
#include "cerca/cerca_run.h"
#include "common/postal_capitals.h"
#include "support/case_name.h"
#include "support/drive.h"
#include "support/fixtures.h"
#include "support/program_dir.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace lumetra::test {
namespace {

struct ModeTexts {
    const char* name;
    const char* menu;   // the mode's menu item
    const char* option; // the tool's option for it, or nullptr
    std::vector<const char*> texts;
    friend void PrintTo(const ModeTexts& mode, std::ostream* out) { *out << mode.name; }
};

const ModeTexts kModes[] = {
    {"Locality",
     "perLocalit1",
     nullptr,
     {"RO", "ROMA", "forlì", "BOL", "B", "A", "ZUG", "sèn jan", "L’Aquila", "bozen", "quero vas",
      "SAN GIOVANNI", "XQ", "ROMAX", "ABX"}},
    {"Code", "perCAP1", "--cap", {"0012", "00118", "7012", "20054", "9", "1", "00100", "99999"}},
    {"Province", "perProvincia1", "--provincia", {"MI", "R", "B", "BZ", "RX", "XX"}},
};

// The search field of a row of the window's grid ("LOC|PV|CAP") in a mode.
QString searchField(const QString& row, const char* option) {
    const QStringList cells = row.split('|');
    if (!option)
        return cells[0];
    return QString(option) == "--cap" ? cells[2] : cells[1];
}

// Types each text of mode into the window, and gives it to the tool, on dir.
void expectSameRows(const std::filesystem::path& dir, const ModeTexts& mode) {
    QString script = QString("menu %1\n").arg(mode.menu);
    for (const char* text : mode.texts)
        script += QString("type %1\nstate\nkey Escape\n").arg(QString::fromUtf8(text));
    const std::vector<QJsonObject> states = drive(dir, script).states();
    ASSERT_EQ(states.size(), mode.texts.size());

    for (std::size_t t = 0; t < mode.texts.size(); ++t) {
        const QString text = QString::fromUtf8(mode.texts[t]);
        SCOPED_TRACE(text.toStdString());
        const QJsonObject& state = states[t];
        const QString shown = state["Cerca"].toObject()["text"].toString();
        const bool noMatch = state["Cerca"].toObject()["noMatch"].toBool();
        const std::vector<QString> page = rows(state["StringGrid1"].toObject());
        const QJsonArray secondNames = state["RowBil"].toArray();
        const QJsonArray notes = state["RowNote"].toArray();

        QStringList arguments;
        if (mode.option)
            arguments << mode.option;
        const CercaRun run = cerca(dir, arguments << text);
        const std::vector<QStringList> found = run.rows();
        EXPECT_EQ(run.status, found.empty() ? 1 : 0) << run.err.toStdString();
        EXPECT_EQ(noMatch, found.empty());
        if (found.empty())
            continue;

        const std::size_t same = std::min(found.size(), page.size());
        for (std::size_t i = 0; i < same; ++i) {
            const QStringList& row = found[i];
            ASSERT_EQ(row.size(), 5) << row.join('|').toStdString();
            const QStringList cells = page[i].split('|');
            EXPECT_EQ(row[0] + '|' + row[1], cells[0] + '|' + cells[1]);
            // The code the window shows, else every code of the comune.
            if (!cells[2].isEmpty()) {
                EXPECT_EQ(row[2], cells[2]);
            } else {
                EXPECT_GE(row[2].split(' ').size(), 2) << row.join('|').toStdString();
            }
            EXPECT_EQ(row[3], secondNames[static_cast<qsizetype>(i)].toString());
            EXPECT_EQ(row[4], notes[static_cast<qsizetype>(i)].toString());
        }
        // The tool stops where the text no longer begins the window's rows.
        if (found.size() < page.size()) {
            EXPECT_FALSE(searchField(page[found.size()], mode.option).startsWith(shown))
                << page[found.size()].toStdString();
        }
    }
}

class SameRows : public ::testing::TestWithParam<ModeTexts> {};

TEST_P(SameRows, OnTheBundledData) {
    expectSameRows(LUMETRA_PROGRAM_DIR, GetParam());
}

TEST_P(SameRows, OnAFixture) {
    const ProgramDir dir{sampleLocalities(), sampleProvinces()};
    expectSameRows(dir.path(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Modes, SameRows, ::testing::ValuesIn(kModes), CaseName());

// A city with several codes found by its province: the window shows no code,
// as it does by name, and the tool every code of the comune; neither shows
// what the province ordering's entry holds.
TEST(SameRowsByProvince, ACityWithSeveralCodesHasTheCodesOfItsComune) {
    const ProgramDir dir{sampleLocalities(), sampleProvinces()};
    const struct {
        const char* province;
        const char* windowRow;
        const char* toolRow;
    } cases[] = {
        {"RM", "ROMA|RM|", "ROMA\tRM\t00118 00199\t\tCAP DA 00118 A 00199"},
        {"BA", "BARI|BA|", "BARI\tBA\t70121 70123\t\tCAP DA 70121 A 70123"},
    };
    QString script = "menu perProvincia1\n";
    for (const auto& c : cases)
        script += QString("type %1\nstate\nkey Escape\n").arg(c.province);
    const std::vector<QJsonObject> states = drive(dir.path(), script).states();
    ASSERT_EQ(states.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].province);
        EXPECT_EQ(rows(states[i]["StringGrid1"].toObject()).front(), cases[i].windowRow);
        const CercaRun run = cerca(dir.path(), {"--provincia", cases[i].province});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(QString::fromUtf8(run.out).section('\n', 0, 0), cases[i].toolRow);
    }

    // On the bundled data, Rome's 73 codes, as a search by name gives them.
    const CercaRun byName = cerca({"roma"});
    const CercaRun byProvince = cerca({"--provincia", "RM"});
    const QString romeByName = QString::fromUtf8(byName.out).section('\n', 0, 0);
    ASSERT_EQ(romeByName.section('\t', 2, 2).split(' ').size(), 73) << romeByName.toStdString();
    EXPECT_TRUE(QString::fromUtf8(byProvince.out).split('\n').contains(romeByName));
}

// Two localities of one name in one province are one suggestion, in the
// window and in the tool alike; the same name in another province is
// another; the five shown are five different ones.
TEST(SameSuggestions, EachNameAndProvinceOnce) {
    Rows localities = sampleLocalities();
    for (const char* province : {"BZ", "TN", "BZ"})
        localities.push_back({"SAN MARTINO", province, "", "39010", "", "", ""});
    localities.push_back({"SAN MARTINO CANAVESE", "TO", "", "10010", "", "", ""});
    localities.push_back({"SAN MARTINO DI LUPARI", "PD", "", "35018", "", "", ""});
    localities.push_back({"SAN MARTINO BUON ALBERGO", "VR", "", "37036", "", "", ""});
    localities.push_back({"SAN MARTINO AL TAGLIAMENTO", "PN", "", "33098", "", "", ""});
    Rows provinces = sampleProvinces();
    for (const char* province : {"TN", "TO", "VR", "PN"})
        provinces.push_back({province, province});
    const ProgramDir dir{localities, provinces};
    const QStringList expected{"SAN MARTINO (BZ)", "SAN MARTINO (TN)", "SAN MARTINO CANAVESE (TO)",
                               "SAN MARTINO DI LUPARI (PD)", "SAN MARTINO BUON ALBERGO (VR)"};

    const QJsonObject box = drive(dir.path(), "type s martino\nstate").state()["Cerca"].toObject();
    EXPECT_TRUE(box["noMatch"].toBool());
    EXPECT_EQ(box["suggestions"].toArray(), QJsonArray::fromStringList(expected));

    const CercaRun run = cerca(dir.path(), {"s martino"});
    EXPECT_EQ(run.status, 1);
    QStringList suggested = QString::fromUtf8(run.err).split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(suggested.isEmpty());
    suggested.removeFirst(); // "Nessuna località comincia con ..."
    for (QString& line : suggested)
        line = line.trimmed();
    EXPECT_EQ(suggested, expected);
}

// How many entries of the bundled sources' orderings a text begins, counted
// from localita.csv: every name in locality mode; in the other modes every
// code of a locality that is not another name of one (an alias), and every
// such locality's province.
int sourceCount(const std::string& option, const std::string& text) {
    const data::test::Rows csv =
        data::test::readCsv(std::filesystem::path(LUMETRA_SOURCE_DIR) / "data" / "localita.csv");
    int count = 0;
    for (std::size_t r = 1; r < csv.size(); ++r) {
        const std::vector<std::string>& row = csv[r];
        const bool alias = row.size() > 7 && !row[7].empty();
        if (option.empty()) {
            count += postalCapitals(row[0]).value().starts_with(text) ? 1 : 0;
        } else if (alias) {
            continue;
        } else if (option == "--provincia") {
            count += row[1].starts_with(text) ? 1 : 0;
        } else {
            const QStringList codes =
                QString::fromStdString(row[6].empty() ? row[3] : row[6]).split(' ');
            for (const QString& code : codes)
                count += code.startsWith(QString::fromStdString(text)) ? 1 : 0;
        }
    }
    return count;
}

TEST(EveryRow, OfTheSourcesThatTheTextBegins) {
    const struct {
        const char* option;
        const char* text;
    } cases[] = {{"", "SAN G"},        {"", "B"},
                 {"--cap", "00"},      {"--cap", "390"},
                 {"--provincia", "R"}, {"--provincia", "BZ"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.option) + ' ' + c.text);
        QStringList arguments;
        if (*c.option)
            arguments << c.option;
        const CercaRun run = cerca(arguments << c.text);
        const int expected = sourceCount(c.option, c.text);
        EXPECT_GT(expected, 8);
        EXPECT_EQ(static_cast<int>(run.rows().size()), expected);
    }
}

} // namespace
} // namespace lumetra::test
