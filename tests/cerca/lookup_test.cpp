// lumetra-cerca TESTO: its lines and JSON lines, exit statuses, suggestions
// for a failed search, wrong arguments, and missing and damaged data files.
#include "cerca/cerca_run.h"
#include "common/records.h"
#include "support/fixtures.h"
#include "support/program_dir.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>

namespace lumetra::test {
namespace {

using data::test::patchRecord;

TEST(CommandLineLookup, PrintsEachLocalityWithItsCodesOnALine) {
    const CercaRun run = cerca({"forlì"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(QString::fromUtf8(run.out), "FORLI'\tFC\t47121 47122\t\tCAP 47121 47122\n"
                                          "FORLI' DEL SANNIO\tIS\t86084\t\t\n");
}

TEST(CommandLineLookup, CodeModeGivesTheCodeACityWasFoundUnder) {
    const CercaRun run = cerca({"--cap", "00118"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(QString::fromUtf8(run.out), "ROMA\tRM\t00118\t\tCAP DA 00118 A 00199\n");
}

TEST(CommandLineLookup, FormerNameLeadsToItsComune) {
    const CercaRun run = cerca({"monteciccardo"});
    EXPECT_EQ(QString::fromUtf8(run.out),
              "MONTECICCARDO\tPU\t61121 61122\tPESARO\tCAP 61121 61122\n");
}

TEST(CommandLineLookup, JsonLinesHoldTheSameFields) {
    const CercaRun run = cerca({"--json", "bozen"});
    EXPECT_EQ(run.status, 0);
    const QList<QByteArray> lines = run.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 1);
    QJsonParseError error{};
    const QJsonObject row = QJsonDocument::fromJson(lines[0], &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << lines[0].toStdString();
    EXPECT_EQ(row["Loc"].toString(), "BOZEN");
    EXPECT_EQ(row["Pv"].toString(), "BZ");
    EXPECT_EQ(row["Cap"].toArray(), QJsonArray{"39100"});
    EXPECT_EQ(row["Bil"].toString(), "BOLZANO");
    EXPECT_EQ(row["Note"].toString(), "");

    const CercaRun roma = cerca({"--json", "roma"});
    const QJsonObject city = QJsonDocument::fromJson(roma.out.split('\n')[0]).object();
    EXPECT_EQ(city["Cap"].toArray().size(), 73);
    EXPECT_EQ(city["Cap"].toArray().first().toString(), "00118");
}

// Nothing found: status 1, nothing on standard output, and standard error
// says so in the words of the mode: in locality mode with the names the
// search suggests, for a city's generic code whose it is.
TEST(CommandLineLookup, NothingFoundSaysSo) {
    const struct {
        QStringList arguments;
        const char* said;
    } cases[] = {
        {{"xyzzy"}, "Nessuna località comincia con XYZZY.\n"},
        {{"sankt ulrich"}, "Nessuna località comincia con SANKT ULRICH.\n"},
        {{"Ω"}, "Nessuna località comincia con Ω.\n"},
        {{"--provincia", "Roma"}, "Nessuna provincia (PV) comincia con ROMA.\n"},
        {{"--cap", "9999"}, "Nessun C.A.P. comincia con 9999.\n"},
        {{"--cap", "40100"},
         "Nessun C.A.P. comincia con 40100: è il codice generico di Bologna, serve la via.\n"},
        {{"--cap", "00100"},
         "Nessun C.A.P. comincia con 00100: è il codice generico di Roma, serve la via.\n"},
        {{"--json", "--cap", "30170"},
         "Nessun C.A.P. comincia con 30170: è il codice generico "
         "di Venezia-Mestre, serve la via.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CercaRun run = cerca(c.arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(QString::fromUtf8(run.err), QString::fromUtf8(c.said));
    }
}

// Quotes, backslashes and control characters are escaped, so that every line
// is JSON whatever the files hold: a note the builder takes with a quote and
// a backslash, and control characters a damaged record holds.
TEST(CommandLineLookup, JsonLinesEscapeWhatJsonMust) {
    Rows localities = sampleLocalities();
    localities[5][5] = "VIA \"NUOVA\" \\ VECCHIA"; // ACERRA's note
    const ProgramDir dir{localities, sampleProvinces()};
    auto noteOf = [&] {
        const CercaRun run = cerca(dir.path(), {"--json", "ACERRA"});
        QJsonParseError error{};
        const QJsonObject row = QJsonDocument::fromJson(run.out, &error).object();
        EXPECT_EQ(error.error, QJsonParseError::NoError) << run.out.toStdString();
        // JSON holds no control character but escaped; the line ends the row.
        EXPECT_TRUE(std::none_of(run.out.begin(), run.out.end() - 1, [](char c) {
            return static_cast<unsigned char>(c) < 0x20;
        })) << run.out.toStdString();
        return row["Note"].toString();
    };
    EXPECT_EQ(noteOf(), "VIA \"NUOVA\" \\ VECCHIA");
    // ACERRA is the fourth record; its note's first characters.
    const std::size_t note = TLocalitaRec::NoteField.offset + 1;
    for (const int control : {0x01, 0x1F}) {
        SCOPED_TRACE(control);
        patchRecord(dir / "localita.loc", TLocalitaRec::Size, 3, note, {control});
        EXPECT_EQ(noteOf(), QString(QChar(control)) + "IA \"NUOVA\" \\ VECCHIA");
    }
}

// Nothing found: in locality mode the names the search suggests on standard
// error.
TEST(CommandLineLookup, NothingFoundSuggestsNames) {
    const CercaRun run = cerca({"citta di castello"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.startsWith("Nessuna località comincia con CITTA DI CASTELLO. Forse "
                                   "cercavi:\n"))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("\n  CITTA' DI CASTELLO (PG)\n")) << run.err.toStdString();

    // At most five, as many as the window shows.
    const CercaRun many = cerca({"S. GIOVANNI"});
    EXPECT_EQ(many.status, 1);
    EXPECT_EQ(many.err.count("\n  "), 5) << many.err.toStdString();
}

// The text loses the white space around it and, of several cells or lines,
// keeps the first, as the window's search box takes a pasted text.
TEST(CommandLineLookup, TakesTheTextAsTheSearchBoxTakesAPaste) {
    const CercaRun roma = cerca({"roma"});
    ASSERT_EQ(roma.status, 0);
    for (const char* text : {"  roma  ", "\troma\n", "ROMA\tRM\t00118", " roma \r\nmilano"}) {
        SCOPED_TRACE(text);
        const CercaRun run = cerca({QString::fromUtf8(text)});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, roma.out);
        EXPECT_EQ(run.err, "");
    }
}

// A text Windows-1252 cannot write, which no search box takes, begins
// nothing.
TEST(CommandLineLookup, TextOutsideTheCodePageFindsNothing) {
    const CercaRun unwritable = cerca({"Łódź"});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_EQ(unwritable.out, "");
}

TEST(CommandLineLookup, WrongArgumentsAreUsageErrors) {
    const QStringList cases[] = {{},
                                 {"--cap", "--provincia", "MI"},
                                 {"ROMA", "MILANO"},
                                 {"--sconosciuta", "ROMA"},
                                 {"--dati"},
                                 {"--verifica"},
                                 {"--verifica", "a.csv", "ROMA"},
                                 {"--verifica", "a.csv", "--json"}};
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const CercaRun run = cerca(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.err.startsWith("lumetra-cerca: ")) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("\nUso: lumetra-cerca ")) << run.err.toStdString();
    }
    // After --, a text that begins with a hyphen is a text.
    EXPECT_EQ(cerca({"--", "-X"}).status, 1);
}

// A missing or damaged data file: status 2 and the program's message naming
// the file. A file emptied (as a copy cut short leaves it) or of another set
// is damaged, in a lookup and in a check alike, never an answer.
TEST(CommandLineLookup, MissingOrDamagedDataIsADataError) {
    enum Damage { Remove, PointOutside, Empty, FromAnotherSet };
    const struct {
        const char* name;
        const char* file;
        Damage damage;
        QStringList arguments; // {LIST} stands for an address list
        const char* message;
    } cases[] = {
        {"NoLocalities", "localita.loc", Remove, {"ROMA"}, "(localita.loc) è mancante!"},
        {"NoIndex",
         "localita.lox",
         Remove,
         {"ROMA"},
         "L'indice delle località (localita.lox) è mancante!"},
        {"NoCodeOrdering", "locacap.cod", Remove, {"--cap", "001"}, "(locacap.cod) è mancante!"},
        {"CodeOrderingOutsideTheLocalities",
         "locacap.cod",
         PointOutside,
         {"--cap", "0"},
         "Errore di I/O su "},
        {"EmptyIndex", "localita.lox", Empty, {"ROMA"}, "localita.lox: l'indice non ha chiavi"},
        {"EmptyLocalities",
         "localita.loc",
         Empty,
         {"ROMA"},
         "localita.loc: il file non ha località"},
        {"EmptyLocalitiesInACheck",
         "localita.loc",
         Empty,
         {"--verifica", "{LIST}"},
         "localita.loc: il file non ha località"},
        {"EmptyCodeOrdering",
         "locacap.cod",
         Empty,
         {"--cap", "001"},
         "locacap.cod: il file non ha voci"},
        {"EmptyCodeOrderingInACheck",
         "locacap.cod",
         Empty,
         {"--verifica", "{LIST}"},
         "locacap.cod: il file non ha voci"},
        {"EmptyProvinceOrdering",
         "locapv.cod",
         Empty,
         {"--provincia", "RM"},
         "locapv.cod: il file non ha voci"},
        {"IndexOfAnotherSet",
         "localita.lox",
         FromAnotherSet,
         {"ROMA"},
         "localita.lox: il record 3 non corrisponde a "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramDir dir{sampleLocalities(), sampleProvinces()};
        switch (c.damage) {
        case Remove:
            dir.remove(c.file);
            break;
        case PointOutside:
            for (std::size_t entry = 0; entry < 3; ++entry)
                patchRecord(dir / c.file, TCapIndiceRec::Size, entry, TCapIndiceRec::NumOffset,
                            {0xFF, 0x7F});
            break;
        case Empty:
            std::filesystem::resize_file(dir / c.file, 0);
            break;
        case FromAnotherSet: {
            // The sample with one more locality before all the others.
            Rows rows = sampleLocalities();
            rows.push_back({"AAA", "RM", "", "00100", "", "", ""});
            const ProgramDir other{rows, sampleProvinces()};
            std::filesystem::copy_file(other / c.file, dir / c.file,
                                       std::filesystem::copy_options::overwrite_existing);
            break;
        }
        }
        const auto list = dir.path().parent_path() / "indirizzi.csv";
        data::test::writeBytes(list, "Comune,Cap\nRoma,00118\n");
        QStringList arguments = c.arguments;
        arguments.replaceInStrings("{LIST}", QString::fromStdString(list.string()));
        const CercaRun run = cerca(dir.path(), arguments);
        EXPECT_EQ(run.status, 2);
        const QString err = QString::fromUtf8(run.err);
        EXPECT_TRUE(err.startsWith("lumetra-cerca: ")) << err.toStdString();
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.message))) << err.toStdString();
        EXPECT_TRUE(err.contains(QString::fromStdString(dir.path().string()))) << err.toStdString();
        EXPECT_FALSE(err.contains('\r'));
    }
}

// 32,767 localities, the most 16-bit record numbers reach, are read to the
// last in every mode; a localita.loc of one record more is refused, naming
// the file.
TEST(CommandLineLookup, ReadsTheMostRecordsTheFormatAllows) {
    const ProgramDir dir{numberedLocalities(32767), sampleProvinces()};
    const char* const last = "L32766\tMI\t42766\t\t\n";
    EXPECT_EQ(cerca(dir.path(), {"L32766"}).out, last);
    EXPECT_EQ(cerca(dir.path(), {"--cap", "42766"}).out, last);
    const CercaRun province = cerca(dir.path(), {"--provincia", "MI"});
    EXPECT_EQ(province.rows().size(), 32767u);
    EXPECT_TRUE(province.out.endsWith("L9999\tMI\t19999\t\t\n"));

    const std::string loc = data::test::readBytes(dir / "localita.loc");
    data::test::writeBytes(dir / "localita.loc", loc + loc.substr(0, TLocalitaRec::Size));
    const CercaRun refused = cerca(dir.path(), {"L0"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_TRUE(refused.err.contains("localita.loc: file troppo grande: 32768 record"))
        << refused.err.toStdString();
}

// Output that cannot be written is an error, status 2 with the reason, and
// never a success: the rows of a lookup or a check, the help, the version.
// A check whose rows are lost says nothing of them.
TEST(CommandLineLookup, OutputThatCannotBeWrittenIsAnError) {
    data::test::TempDir dir;
    const auto list = dir.path() / "indirizzi.csv";
    data::test::writeBytes(list, "Comune,Cap\nForlì,47121\n");
    const QStringList cases[] = {{"roma"},
                                 {"--provincia", "RM", "--json"},
                                 {"--verifica", QString::fromStdString(list.string())},
                                 {"--version"},
                                 {"--help"}};
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const CercaRun run = cerca(arguments, {.input = {}, .outputFile = "/dev/full"});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err.toStdString(), "lumetra-cerca: impossibile scrivere lo standard output: "
                                         "spazio esaurito sul dispositivo\n");
    }
}

// The tool reads only: a folder it may not write into is searched all the
// same, and it is left as it was.
TEST(CommandLineLookup, ReadsOnly) {
    const ProgramDir dir{sampleLocalities(), sampleProvinces()};
    std::vector<std::string> before;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        before.push_back(entry.path().filename().string());
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    const CercaRun run = cerca(dir.path(), {"BA"});
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    EXPECT_EQ(QString::fromUtf8(run.out), "BARI\tBA\t70121 70123\t\tCAP DA 70121 A 70123\n"
                                          "BARLETTA\tBT\t76121\t\t\n");
    std::vector<std::string> after;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        after.push_back(entry.path().filename().string());
    EXPECT_EQ(after, before);
}

} // namespace
} // namespace lumetra::test
