// The street directory of a city made from its civic-number file by the
// README's recipe, what `lumetra-data civici` and then `lumetra-data build
// --zone` do, in the street window: its streets with their kind, a row per
// street and postal code, the civic numbers of each code as its notes.
#include "data/builder.h"
#include "data/civici.h"
#include "support/drive.h"
#include "support/fixtures.h"
#include "support/program_dir.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace lumetra::test {
namespace {

using data::test::TempDir;
using data::test::writeBytes;

// Via Roma under two codes, its numbers split between them, and seven
// streets of one number each, in the shape of each city's file.
struct CityFile {
    const char* city;
    int index; // in the street window's list
    const char* codes[2];
    std::string text;
};

std::string torinoFile() {
    std::string text =
        "\xEF\xBB\xBF"
        "COD_CIVICO;COMUNE;VIA;CIVICO;CIRCOSCRIZIONE;CAP;COORDINATA_X;COORDINATA_Y\n";
    auto row = [&](const char* street, const char* civic, const char* code) {
        text += std::string("1;TORINO;") + street + ";" + civic + ";1;" + code + ";7,67;45,07\n";
    };
    for (const char* civic : {"1", "3", "5/A", "2", "4"})
        row("VIA ROMA", civic, "10121");
    for (const char* civic : {"7", "9", "6"})
        row("VIA ROMA", civic, "10123");
    for (const char* street : {"CORSO FRANCIA", "PIAZZA CASTELLO", "VIA PO", "VIA NIZZA",
                               "VIA GARIBALDI", "LARGO SAROSSA", "VIALE DEI MILLE"})
        row(street, "1", "10138");
    return text;
}

std::string bolognaFile() {
    std::string text = "Codice civico;Codice via;Numero civico;Esponente;Civico e sub;"
                       "Denominazione;CAP;Quartiere;Geo Point\n";
    auto row = [&](const char* street, const char* number, const char* suffix, const char* code) {
        text += std::string("1;2;") + number + ".0;" + suffix + ";" + number + ";" + street + ";" +
                code + ".0;Centro;\"44.49, 11.34\"\n";
    };
    for (auto [number, suffix] : {std::pair{"1", ""}, {"3", ""}, {"5", "A"}, {"2", ""}, {"4", ""}})
        row("VIA ROMA", number, suffix, "40121");
    for (const char* number : {"7", "9", "6"})
        row("VIA ROMA", number, "", "40123");
    for (const char* street : {"VIA INDIPENDENZA", "PIAZZA MAGGIORE", "VIA RIZZOLI",
                               "STRADA MAGGIORE", "VIA UGO BASSI", "VIA ZAMBONI", "VIALE ALDINI"})
        row(street, "1", "", "40138");
    return text;
}

TEST(CivicDirectory, TheStreetWindowShowsTheStreetsWithTheirCodesAndCivicRanges) {
    const CityFile cities[] = {
        {"torino", 22, {"10121", "10123"}, torinoFile()},
        {"bologna", 3, {"40121", "40123"}, bolognaFile()},
    };
    for (const CityFile& city : cities) {
        SCOPED_TRACE(city.city);
        const ProgramDir dir(sampleLocalities(), sampleProvinces());
        TempDir work;
        writeBytes(work.path() / "civici.csv", city.text);
        const auto source = work.path() / "stradari";
        ASSERT_TRUE(data::writeStreetSource(city.city, work.path() / "civici.csv", source).ok);
        ASSERT_TRUE(data::build(source, dir.path(), data::BuildScope::Streets).ok);

        const auto states =
            drive(dir.path(), QString("menu Stradari1\ncity %1\ntype VIA ROMA\nstate\n"
                                      "key Return\nstate\nkey Down\nstate")
                                  .arg(city.index))
                .states();
        ASSERT_EQ(states.size(), 3u);
        const QJsonObject zone = states[0]["Zone"].toObject();
        const QJsonArray cells = zone["StringGrid2"].toObject()["cells"].toArray();
        EXPECT_EQ(cells[0].toArray(), (QJsonArray{"VIA ROMA", "VIA"}));
        EXPECT_EQ(cells[1].toArray(), (QJsonArray{"VIA ROMA", "VIA"}));
        const QJsonObject rows = states[0]["Zonec"].toObject();
        EXPECT_EQ(rows["StreetRowCap"].toArray()[0], city.codes[0]);
        EXPECT_EQ(rows["StreetRowCap"].toArray()[1], city.codes[1]);
        EXPECT_EQ(rows["StreetRowCiv"].toArray()[0], "DISPARI DA 1 A 5/A; PARI DA 2 A 4");
        EXPECT_EQ(rows["StreetRowCiv"].toArray()[1], "DISPARI DA 7 A 9; PARI 6");
        // The notes line shows the civic numbers of the row in hand.
        EXPECT_EQ(states[1]["Zone"].toObject()["notes"].toObject()["text"],
                  "DISPARI DA 1 A 5/A; PARI DA 2 A 4");
        EXPECT_EQ(states[2]["Zone"].toObject()["notes"].toObject()["text"],
                  "DISPARI DA 7 A 9; PARI 6");
    }
}

} // namespace
} // namespace lumetra::test
