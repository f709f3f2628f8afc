// Frazioni added from GeoNames' places: found by name and under their code
// in the main window and by lumetra-cerca alike, shown with their comune on
// the detail sheet, and accepted by --verifica for their comune; on a small
// fixture, and on GeoNames' real file where it is at hand.
#include "cerca/cerca_run.h"
#include "data/checker.h"
#include "support/drive.h"
#include "support/fixtures.h"
#include "support/program_dir.h"

#include <QJsonObject>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lumetra::test {
namespace {

using data::test::readBytes;
using data::test::TempDir;
using data::test::writeBytes;
using ::testing::Contains;
using ::testing::IsEmpty;
namespace fs = std::filesystem;

// The sample localities with three comuni that have frazioni: Strongoli,
// Cento, and Venezia with some of its codes.
Rows localities() {
    Rows rows = sampleLocalities();
    rows.push_back({"STRONGOLI", "KR", "", "88816", "", "", ""});
    rows.push_back({"CENTO", "FE", "", "44042", "", "", ""});
    rows.push_back({"VENEZIA", "VE", "", "", "", "CAP DA 30121 A 30175",
                    "30121 30171 30172 30173 30174 30175"});
    return rows;
}

Rows provinces() {
    Rows rows = sampleProvinces();
    rows.push_back({"KR", "Crotone"});
    rows.push_back({"VE", "Venezia"});
    return rows;
}

// GeoNames' rows for them, as IT.txt gives them.
std::string geoNamesRows() {
    struct Row {
        const char* code;
        const char* name;
        const char* province;
        const char* position;
    };
    const Row rows[] = {
        {"88816", "Strongoli", "KR", "39.2658\t17.0541"},
        {"88815", "Marina Di Strongoli", "KR", "39.2283\t17.1035"},
        {"44042", "Cento", "FE", "44.727\t11.289"},
        {"44041", "Casumaro", "FE", "44.8169\t11.3347"},
        {"44045", "Renazzo", "FE", "44.7653\t11.2861"},
        {"30121", "Venezia", "VE", "45.438\t12.335"},
        {"30171", "Mestre", "VE", "45.4917\t12.2454"},
        {"30172", "Mestre", "VE", "45.4917\t12.2454"},
        {"30173", "Mestre", "VE", "45.4917\t12.2454"},
        {"30174", "Mestre", "VE", "45.4917\t12.2454"},
        {"30175", "Mestre", "VE", "45.4917\t12.2454"},
    };
    std::string text;
    for (const Row& row : rows)
        text += std::string("IT\t") + row.code + "\t" + row.name + "\tRegione\t01\tProvincia\t" +
                row.province + "\t\t\t" + row.position + "\t\n";
    return text;
}

// A program folder built from the fixture with GeoNames' rows.
class FrazioniFixture : public ::testing::Test {
protected:
    FrazioniFixture() : file_(writeRows()), dir(localities(), provinces(), {}, file_) {}

    fs::path writeRows() {
        const fs::path file = source_.path() / "IT.txt";
        writeBytes(file, geoNamesRows());
        return file;
    }

    TempDir source_;
    fs::path file_;
    ProgramDir dir;
};

// The first row of the main window after script, as "LOC|PV|CAP".
QString firstRow(const fs::path& dir, const QString& script) {
    const auto grid = rows(drive(dir, script + "\nstate").state()["StringGrid1"].toObject());
    return grid.empty() ? QString() : grid.front();
}

TEST_F(FrazioniFixture, AreFoundByNameAndUnderTheirCodeInTheWindowAndByLumetraCerca) {
    struct Case {
        const char* name;
        const char* menu; // nullptr: locality mode
        const char* typed;
        const char* row;   // the window's first row
        const char* cerca; // lumetra-cerca's first line
    };
    const Case cases[] = {
        {"by name", nullptr, "MARINA", "MARINA DI STRONGOLI|KR|88815",
         "MARINA DI STRONGOLI\tKR\t88815\tSTRONGOLI\tFRAZIONE DI STRONGOLI"},
        {"several codes by name", nullptr, "MESTRE", "MESTRE|VE|",
         "MESTRE\tVE\t30171 30172 30173 30174 30175\tVENEZIA\tFRAZIONE CAP DA 30171 A 30175"},
        {"a code of its own", "perCAP1", "88815", "MARINA DI STRONGOLI|KR|88815",
         "MARINA DI STRONGOLI\tKR\t88815\tSTRONGOLI\tFRAZIONE DI STRONGOLI"},
        {"one of its codes, before its comune", "perCAP1", "30173", "MESTRE|VE|30173",
         "MESTRE\tVE\t30173\tVENEZIA\tFRAZIONE CAP DA 30171 A 30175"},
        {"placed by nearness", "perCAP1", "44041", "CASUMARO|FE|44041",
         "CASUMARO\tFE\t44041\tCENTO\tFRAZIONE DI CENTO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString script = c.menu ? QString("menu %1\n").arg(c.menu) : QString();
        EXPECT_EQ(firstRow(dir.path(), script + "type " + c.typed), c.row);
        QStringList arguments;
        if (c.menu)
            arguments << "--cap";
        const CercaRun run = cerca(dir.path(), arguments << c.typed);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(QString::fromUtf8(run.out).section('\n', 0, 0), c.cerca);
    }
    // The province lists a frazione as a locality of its own.
    const CercaRun province = cerca(dir.path(), {"--provincia", "KR"});
    EXPECT_EQ(QString::fromUtf8(province.out).count('\n'), 2);
}

TEST_F(FrazioniFixture, TheSheetShowsTheComuneAsItsSecondLine) {
    const QJsonObject sheet =
        drive(dir.path(), "type marina\nkey Return\nkey Return\nstate").state()["sheet"].toObject();
    EXPECT_EQ(sheet["ELoc"].toObject()["text"].toString(), "MARINA DI STRONGOLI");
    EXPECT_EQ(sheet["EBil"].toObject()["text"].toString(), "STRONGOLI");
    EXPECT_EQ(sheet["ECap"].toObject()["text"].toString(), "88815");
    EXPECT_EQ(sheet["ENot"].toObject()["text"].toString(), "FRAZIONE DI STRONGOLI");
}

// --verifica's columns esito, cap_validi and nota for each row of a list.
std::vector<std::string> verdicts(const fs::path& dir, const std::string& rows) {
    TempDir list;
    writeBytes(list.path() / "indirizzi.csv", "Comune;Prov;CAP\n" + rows);
    const CercaRun run = cerca(
        dir, {"--verifica", QString::fromStdString((list.path() / "indirizzi.csv").string())});
    std::vector<std::string> out;
    const QStringList lines = QString::fromUtf8(run.out).split('\n', Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < lines.size(); ++i)
        out.push_back(lines[i].section(';', 3).toStdString());
    return out;
}

TEST_F(FrazioniFixture, AFrazionesCodeIsAcceptedForItsComune) {
    EXPECT_THAT(verdicts(dir.path(), "Strongoli;KR;88815\n"
                                     "Cento;FE;44041\n"
                                     "Marina di Strongoli;KR;88815\n"
                                     "Marina di Strongoli;KR;88816\n"
                                     "Mestre;VE;30121\n"
                                     "Venezia;VE;30173\n"
                                     "Strongoli;KR;44041\n"),
                ::testing::ElementsAre(
                    "ok;88816;cap della frazione MARINA DI STRONGOLI",
                    "ok;44042;cap della frazione CASUMARO", "ok;88815;frazione di STRONGOLI",
                    "cap non del comune;88815;\"frazione di STRONGOLI; cap del "
                    "comune STRONGOLI, non della frazione\"",
                    "cap non del comune;30171 30172 30173 30174 30175;\"frazione di "
                    "VENEZIA; cap del comune VENEZIA, non della frazione\"",
                    "ok;30121 30171 30172 30173 30174 30175;",
                    "cap non del comune;88816;cap di un altro comune"));
    // Without the frazioni the same code is no comune's.
    const ProgramDir plain(localities(), provinces());
    EXPECT_THAT(verdicts(plain.path(), "Strongoli;KR;88815\n"),
                ::testing::ElementsAre("cap non del comune;88816;cap di nessun comune"));
}

// GeoNames' real file, where it is at hand (never in CI): the frazioni that
// users ask for most, found with their codes and comuni.
TEST(FrazioniFromGeoNames, TheKnownPlacesAreFoundWithTheirCodesAndComuni) {
    const fs::path file = LUMETRA_GEONAMES_FILE;
    if (!fs::exists(file))
        GTEST_SKIP() << "GeoNames' IT.txt is not at " << file << ": nothing to test";
    const fs::path data = fs::path(LUMETRA_SOURCE_DIR) / "data";
    Rows localita = data::test::readCsv(data / "localita.csv");
    Rows province = data::test::readCsv(data / "province.csv");
    localita.erase(localita.begin());
    province.erase(province.begin());
    const ProgramDir dir(localita, province, {}, file);
    EXPECT_THAT(data::check(dir.path()), IsEmpty());

    struct Case {
        QStringList arguments;
        const char* lines; // lumetra-cerca's output
    };
    const Case cases[] = {
        {{"mestre"},
         "MESTRE\tVE\t30171 30172 30173 30174 30175\tVENEZIA\tFRAZIONE CAP DA 30171 A 30175\n"},
        {{"lido di ostia"},
         "LIDO DI OSTIA LEVANTE\tRM\t00122\tROMA\tFRAZIONE DI ROMA\n"
         "LIDO DI OSTIA PONENTE\tRM\t00121\tROMA\tFRAZIONE DI ROMA\n"},
        {{"marina di strongoli"},
         "MARINA DI STRONGOLI\tKR\t88815\tSTRONGOLI\tFRAZIONE DI STRONGOLI\n"},
        {{"casumaro"}, "CASUMARO\tFE\t44041\tCENTO\tFRAZIONE DI CENTO\n"},
        {{"renazzo"}, "RENAZZO\tFE\t44045\tCENTO\tFRAZIONE DI CENTO\n"},
        // Stalettì keeps its code: GeoNames' 88069, its former one, is
        // Squillace's now.
        {{"stalett"}, "STALETTI'\tCZ\t88071\t\t\n"},
        // No place of Sud Sardegna, a province no longer.
        {{"--provincia", "SU"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        EXPECT_EQ(QString::fromUtf8(cerca(dir.path(), c.arguments).out), c.lines);
    }

    EXPECT_EQ(firstRow(dir.path(), "type MESTRE"), "MESTRE|VE|");
    EXPECT_EQ(firstRow(dir.path(), "menu perCAP1\ntype 88815"), "MARINA DI STRONGOLI|KR|88815");
    const auto ostia = rows(
        drive(dir.path(), "menu perCAP1\ntype 00122\nstate").state()["StringGrid1"].toObject());
    EXPECT_THAT(ostia, Contains("LIDO DI OSTIA LEVANTE|RM|00122"));

    EXPECT_THAT(verdicts(dir.path(), "Strongoli;KR;88815\nCento;Ferrara;44045\n"),
                ::testing::ElementsAre("ok;88816;cap della frazione MARINA DI STRONGOLI",
                                       "ok;44042;cap delle frazioni DODICI MORELLI, RENAZZO"));
}

} // namespace
} // namespace lumetra::test
