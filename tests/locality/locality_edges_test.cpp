// The main window at the edges of its data: empty and damaged files, windows
// cut short by the end of an ordering, the row the grid remembers, and a mode
// chosen again after one of its files has gone. The localities are numbered
// in three orderings that differ, so that a mode walking the wrong ordering
// shows other names.
#include "common/records.h"
#include "common/short_string.h"
#include "support/case_name.h"
#include "support/drive.h"
#include "support/fixtures.h"
#include "support/program_dir.h"

#include <QJsonArray>

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <vector>

namespace lumetra::test {
namespace {

namespace fs = std::filesystem;
using Entries = std::vector<int>;

// Thirty localities. The postal-code ordering (32 entries) is
// p -> L(29 - p) for p below 30, then L000 and L001 again; the province
// ordering is MI (L000, L004, ... L028), PD (L003 ... L027), RM (L001 ...
// L029), UD (L002 ... L026).
constexpr int kCount = 30;
constexpr int kCapCount = 32;

Entries range(int first, int last) {
    Entries entries(static_cast<std::size_t>(last - first + 1));
    std::iota(entries.begin(), entries.end(), first);
    return entries;
}

// The entries from last down to first.
Entries reversed(int first, int last) {
    Entries entries = range(first, last);
    std::reverse(entries.begin(), entries.end());
    return entries;
}

Entries everyFourth(int from, int count) {
    Entries entries;
    for (int i = 0; i < count; ++i)
        entries.push_back(from + 4 * i);
    return entries;
}

struct EdgeCase {
    const char* name = "";
    std::function<void(const ProgramDir&)> before = {}; // damage before the program starts
    const char* script = "";
    std::function<void(const ProgramDir&)> meanwhile = {}; // while it runs, then `later`
    const char* later = "";
    Entries shown = {};      // the numbered entries in the grid, from row 0; none: one empty row
    bool designRows = false; // none shown, the eight empty rows of a window never filled
    int row = 0;
    int thumb = 0;
    const char* mode = "localita";
    int max = kCount;
    // The start of the one message box expected; "{dir}" stands for the
    // program's folder.
    const char* message = nullptr;
    int provinces = 14;
    friend void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }
};

// Another set: L010 to L039, numbered alike, with their postal codes rising
// and one province, so that every ordering of the set starts with L010. Its
// localita.loc and localita.lox are the size of the program's.
Rows otherSet() {
    Rows rows = numberedLocalities(40);
    rows.erase(rows.begin(), rows.begin() + 10);
    return rows;
}

const char* const kLocalityFiles[] = {"localita.loc", "localita.lox", "locacap.cod", "locacap.cox",
                                      "locapv.cod",   "locapv.cox",   "cap.pv"};

// Puts the other set's files in place of the program's while it runs.
void replaceSet(const ProgramDir& d) {
    ProgramDir other{otherSet(), sampleProvinces()};
    for (const char* file : kLocalityFiles)
        fs::rename(other / file, d / file);
}

// Copies the other set's files over the program's while it runs, as `cp`
// does: the files the program has open get the new bytes.
void writeSetInPlace(const ProgramDir& d) {
    ProgramDir other{otherSet(), sampleProvinces()};
    for (const char* file : kLocalityFiles)
        data::test::writeBytes(d / file, data::test::readBytes(other / file));
}

// Copies the other set's files over the program's while it runs, each put
// back to the second of modification time it had, in another nanosecond:
// the same sizes (the files the locality mode reads), the same seconds.
void writeSetInPlaceWithinTheSameSecond(const ProgramDir& d) {
    ProgramDir other{otherSet(), sampleProvinces()};
    for (const char* file : kLocalityFiles) {
        struct stat before {};
        ASSERT_EQ(::stat((d / file).c_str(), &before), 0);
        data::test::writeBytes(d / file, data::test::readBytes(other / file));
        const timespec times[2] = {
            before.st_atim, {before.st_mtim.tv_sec, (before.st_mtim.tv_nsec + 1) % 1000000000}};
        ASSERT_EQ(::utimensat(AT_FDCWD, (d / file).c_str(), times, 0), 0);
    }
}

// Builds the program's folder again from the other set while it runs, as
// `lumetra-data build` does: the whole folder is exchanged for a new one.
void rebuildWithSet(const ProgramDir& d) {
    d.rebuild(otherSet(), sampleProvinces());
}

// The program's localities with one more, L005A: the runs of its locality
// index from the second on start an entry later, its last key is the same.
Rows setWithOneMore() {
    Rows rows = mixedLocalities(kCount);
    rows.insert(rows.begin() + 6, {"L005A", "PD", "", "88888", "", "", ""});
    return rows;
}

// Puts a file of the set of these rows in place of the program's.
void copyFromSet(const Rows& rows, const char* file, const ProgramDir& d) {
    const ProgramDir other{rows, sampleProvinces()};
    fs::copy_file(other / file, d / file, fs::copy_options::overwrite_existing);
}

// Sets the 1-based start that an index entry holds.
void setRunStart(const fs::path& index, std::size_t entry, int start) {
    data::test::patchRecord(index, TChiaveRec::Size, entry, TChiaveRec::NumOffset,
                            {start & 0xFF, (start >> 8) & 0xFF});
}

QString entry(int n) {
    return QString::asprintf("L%03d", n);
}

QString note(int n) {
    return n % 7 == 0 ? "NOTA " + QString::number(n) : QString();
}

const EdgeCase kCases[] = {
    // An empty province table is a table of no provinces, not a damaged one.
    {.name = "EmptyProvinceTable",
     .before = [](const ProgramDir& d) { fs::resize_file(d / "cap.pv", 0); },
     .script = "",
     .shown = range(0, 7),
     .provinces = 0},
    // A file emptied (as a copy cut short leaves it) or of another data set
    // is refused when its mode is entered, naming it, also at start-up; the
    // mode in use goes on, and what a text finds is never a wrong answer.
    {.name = "EmptyPostalCodeOrdering",
     .before = [](const ProgramDir& d) { fs::resize_file(d / "locacap.cod", 0); },
     .script = "menu perCAP1\ntype l01",
     .shown = range(10, 17),
     .thumb = 8,
     .message = "Lumetra|stop|Errore di I/O su {dir}/locacap.cod: il file non ha voci, ma "
                "{dir}/localita.loc ha 30 località: il file è incompleto o di un altro insieme "
                "di dati\r"},
    {.name = "EmptyProvinceOrdering",
     .before = [](const ProgramDir& d) { fs::resize_file(d / "locapv.cod", 0); },
     .script = "menu perProvincia1",
     .shown = range(0, 7),
     .message = "Lumetra|stop|Errore di I/O su {dir}/locapv.cod: il file non ha voci, ma "
                "{dir}/localita.loc ha 30 località: il file è incompleto o di un altro insieme "
                "di dati\r"},
    {.name = "EmptyLocalityIndex",
     .before = [](const ProgramDir& d) { fs::resize_file(d / "localita.lox", 0); },
     .script = "type l01",
     .designRows = true,
     .max = 100,
     .message = "Lumetra|stop|Errore di I/O su {dir}/localita.lox: l'indice non ha chiavi, ma "
                "{dir}/localita.loc ha 30 voci: l'indice è incompleto o di un altro insieme di "
                "dati\r"},
    {.name = "EmptyLocalities",
     .before = [](const ProgramDir& d) { fs::resize_file(d / "localita.loc", 0); },
     .script = "type l01",
     .designRows = true,
     .max = 100,
     .message = "Lumetra|stop|Errore di I/O su {dir}/localita.loc: il file non ha località: è "
                "vuoto o incompleto\r"},
    // The index of a set with one locality more (L005A): its runs start one
    // entry later from the second on, its last key the same as this set's.
    {.name = "LocalityIndexOfAnotherSet",
     .before = [](const ProgramDir& d) { copyFromSet(setWithOneMore(), "localita.lox", d); },
     .script = "type l01",
     .designRows = true,
     .max = 100,
     .message = "Lumetra|stop|Errore di I/O su {dir}/localita.lox: il record 1 non corrisponde a "
                "{dir}/localita.loc: la sua serie, dalla voce 1 alla voce 11, comincia con "
                "\"L00\" e finisce con \"L01\": l'indice è di un altro insieme di dati o è "
                "danneggiato\r"},
    // The province ordering of a set of Milan's localities but L026, of
    // Udine's: its entries lead to the localities in their own order (its
    // last to L026, of Udine here too), which this set's index groups by
    // four provinces.
    {.name = "ProvinceOrderingOfAnotherSet",
     .before =
         [](const ProgramDir& d) {
             Rows rows = numberedLocalities(kCount);
             rows[26][1] = "UD";
             copyFromSet(rows, "locapv.cod", d);
         },
     .script = "menu perProvincia1",
     .shown = range(0, 7),
     .message = "Lumetra|stop|Errore di I/O su {dir}/locapv.cox: il record 1 non corrisponde a "
                "{dir}/locapv.cod: la sua serie, dalla voce 1 alla voce 8, comincia con \"MI\" e "
                "finisce con \"PD\": l'indice è di un altro insieme di dati o è danneggiato\r"},
    // A length byte beyond its field: the name alone, not the zeros after it.
    {.name = "LengthByteBeyondItsField",
     .before =
         [](const ProgramDir& d) {
             data::test::patchRecord(d / "localita.loc", TLocalitaRec::Size, 5, 0, {200});
         },
     .script = "",
     .shown = range(0, 7)},
    // Up and PgUp on row 0 of a window cut short by the end of the ordering
    // step back from the entry in row 0, in every mode.
    {.name = "PageUpFromAShortWindow",
     .script = "type l028\nkey Return\nkey PageUp",
     .shown = range(20, 27),
     .thumb = 20},
    {.name = "LineUpFromAShortWindow",
     .script = "type l028\nkey Return\nkey Up",
     .shown = range(27, 29),
     .thumb = 27},
    {.name = "PageUpFromAShortWindowByPostalCode",
     .script = "menu perCAP1\ntype 128\nkey Return\nkey PageUp",
     .shown = reversed(2, 9),
     .thumb = 20,
     .mode = "cap",
     .max = kCapCount},
    {.name = "LineUpFromAShortWindowByProvince",
     .script = "menu perProvincia1\ntype ud\nkey Return\nkey Up",
     .shown = {29, 2, 6, 10, 14, 18, 22, 26},
     .thumb = 22,
     .mode = "pv"},
    // After a thumb release the grid remembers the row it has made current:
    // switching away and back highlights it, not the row before the release.
    {.name = "ThumbReleaseRemembersRow0",
     .script = "menu perCAP1\nkey Return\nkey Down\nkey Down\nscroll ScrollBar1 4 10\n"
               "app deactivate\napp activate",
     .shown = reversed(12, 19),
     .thumb = 10,
     .mode = "cap",
     .max = kCapCount},
    // A mode switch empties the search box: the change of its text makes the
    // search forget the remembered row; a box that was empty has no change,
    // and the grid takes the focus at the row it had when it lost it.
    {.name = "ModeSwitchWithTextStartsFromRow0",
     .script = "type L0\nkey Return\nkey Down\nkey Down\nkey Escape\nmenu perProvincia1\n"
               "key Return",
     .shown = everyFourth(0, 8),
     .thumb = 9,
     .mode = "pv"},
    {.name = "ModeSwitchWithAnEmptyBoxKeepsTheRememberedRow",
     .script = "key Return\nkey Down\nkey Down\nkey Escape\nmenu perProvincia1\nkey Return",
     .shown = everyFourth(0, 8),
     .row = 2,
     .thumb = 9,
     .mode = "pv"},
    {.name = "ModeSwitchWithAnEmptyBoxKeepsTheLastRow",
     .script = "key Return\nkey End\nkey Escape\nmenu perCAP1\nkey Return",
     .shown = reversed(22, 29),
     .row = 7,
     .thumb = 9,
     .mode = "cap",
     .max = kCapCount},
    // The mode chosen again after its ordering file went away: the message,
    // and the mode goes on with the file it had open.
    {.name = "PostalCodeModeAgainWithoutItsOrdering",
     .script = "menu perCAP1",
     .meanwhile = [](const ProgramDir& d) { d.remove("locacap.cod"); },
     .later = "menu perCAP1\ntype 12\nkey Return\nkey Down",
     .shown = reversed(2, 9),
     .row = 1,
     .thumb = 19,
     .mode = "cap",
     .max = kCapCount,
     .message = "Lumetra|stop|L'indice delle località per C.A.P. (locacap.cod) è mancante!"},
    // A damaged entry on the first page is reported once; the mode is whole
    // and searches elsewhere in it work.
    {.name = "DamagedEntryOnTheFirstPage",
     .before =
         [](const ProgramDir& d) {
             data::test::patchRecord(d / "locacap.cod", TCapIndiceRec::Size, 3,
                                     TCapIndiceRec::NumOffset, {0xFF, 0x7F});
         },
     .script = "menu perCAP1\ntype 99",
     .shown = {0, 1},
     .thumb = 28,
     .mode = "cap",
     .max = kCapCount,
     .message = "Lumetra|stop|Errore di I/O su {dir}/locacap.cod: il record 4 rimanda al record "
                "32767, fuori da {dir}/localita.loc (30 record)\r"},
    // An index entry whose run starts outside its ordering: the message names
    // the index file and its entry, and the window stays as it was.
    {.name = "RunStartBeforeTheOrdering",
     .before = [](const ProgramDir& d) { setRunStart(d / "localita.lox", 0, 0); },
     .script = "type l",
     .shown = range(0, 7),
     .message = "Lumetra|stop|Errore di I/O su {dir}/localita.lox: il record 1 rimanda alla "
                "posizione 0, fuori da {dir}/localita.loc (30 record)\r"},
    {.name = "RunStartBeyondThePostalCodeOrdering",
     .before = [](const ProgramDir& d) { setRunStart(d / "locacap.cox", 0, 40); },
     .script = "menu perCAP1\ntype 1",
     .shown = reversed(22, 29),
     .thumb = 9,
     .mode = "cap",
     .max = kCapCount,
     .message = "Lumetra|stop|Errore di I/O su {dir}/locacap.cox: il record 1 rimanda alla "
                "posizione 40, fuori da {dir}/locacap.cod (32 record)\r"},
    // A run said to go beyond the ordering is scanned to the ordering's end;
    // then the entry that starts the next run is named. The first fill stays.
    {.name = "RunEndBeyondTheOrdering",
     .before = [](const ProgramDir& d) { setRunStart(d / "localita.lox", 2, 40); },
     .script = "type l01x",
     .shown = range(10, 17),
     .thumb = 8,
     .message = "Lumetra|stop|Errore di I/O su {dir}/localita.lox: il record 3 rimanda alla "
                "posizione 40, fuori da {dir}/localita.loc (30 record)\r"},
    // An index larger than 16-bit record numbers reach (a sparse gigabyte) is
    // refused when it is opened, before anything is read: the mode in use
    // stays.
    {.name = "OversizedIndexIsRefusedAtOpen",
     .before = [](const ProgramDir& d) { fs::resize_file(d / "locacap.cox", 1 << 30); },
     .script = "menu perCAP1",
     .shown = range(0, 7),
     .message = "Lumetra|stop|Errore di I/O su {dir}/locacap.cox: file troppo grande: 178956970 "
                "record, il formato ne ammette al più 32767\r"},
    // Another data set moved in while the program runs: entering a mode reads
    // that set alone, its localita.loc included, in every mode.
    {.name = "SetReplacedThenLocalityMode",
     .meanwhile = replaceSet,
     .later = "menu perLocalit1",
     .shown = range(10, 17)},
    {.name = "SetReplacedThenPostalCodeMode",
     .meanwhile = replaceSet,
     .later = "menu perCAP1",
     .shown = range(10, 17),
     .thumb = 9,
     .mode = "cap"},
    {.name = "SetReplacedThenProvinceMode",
     .meanwhile = replaceSet,
     .later = "menu perProvincia1\ntype mi\nkey Return\nkey PageDown\nkey PageDown",
     .shown = range(18, 25),
     .row = 7,
     .thumb = 16,
     .mode = "pv"},
    // Another set copied over the program's files while it runs: the next
    // action that reads them, a keystroke or a scroll, finds them changed,
    // says so and enters the mode again on the new set; nothing is read
    // through the index of the set before (its run L02 starts at 21, the new
    // set's at 11).
    {.name = "SetWrittenOverInPlaceThenTyping",
     .meanwhile = writeSetInPlace,
     .later = "type x\ntype l02",
     .shown = range(20, 27),
     .thumb = 8,
     .message = "Lumetra|information|I file dei dati sono stati cambiati mentre Lumetra era "
                "aperto.\rLumetra li ha riaperti: la ricerca riparte dall'inizio."},
    {.name = "SetWrittenOverInTheSameSecondThenTyping",
     .meanwhile = writeSetInPlaceWithinTheSameSecond,
     .later = "type x\ntype l02",
     .shown = range(20, 27),
     .thumb = 8,
     .message = "Lumetra|information|I file dei dati sono stati cambiati"},
    // Another set moved in under the files' names (as package upgrades and
    // copy tools replace files), or the folder rebuilt, is noticed by the
    // next keystroke or scroll as a set written over is: the same box, the
    // new set.
    {.name = "SetReplacedThenTyping",
     .meanwhile = replaceSet,
     .later = "type x\ntype l02",
     .shown = range(20, 27),
     .thumb = 8,
     .message = "Lumetra|information|I file dei dati sono stati cambiati"},
    {.name = "SetReplacedThenScrolling",
     .script = "menu perCAP1",
     .meanwhile = replaceSet,
     .later = "scroll ScrollBar1 3",
     .shown = range(10, 17),
     .thumb = 9,
     .mode = "cap",
     .message = "Lumetra|information|I file dei dati sono stati cambiati"},
    {.name = "FolderRebuiltThenTyping",
     .meanwhile = rebuildWithSet,
     .later = "type x\ntype l03",
     .shown = range(30, 37),
     .thumb = 18,
     .message = "Lumetra|information|I file dei dati sono stati cambiati"},
    {.name = "SetWrittenOverInPlaceThenScrolling",
     .script = "menu perCAP1",
     .meanwhile = writeSetInPlace,
     .later = "scroll ScrollBar1 3",
     .shown = range(10, 17),
     .thumb = 9,
     .mode = "cap",
     .message = "Lumetra|information|I file dei dati sono stati cambiati"},
    // The folder rebuilt while the program runs: entering a mode opens the
    // new folder's set, whole.
    {.name = "FolderRebuiltThenPostalCodeMode",
     .meanwhile = rebuildWithSet,
     .later = "menu perCAP1",
     .shown = range(10, 17),
     .thumb = 9,
     .mode = "cap"},
    {.name = "FolderRebuiltThenLocalityMode",
     .script = "menu perProvincia1",
     .meanwhile = rebuildWithSet,
     .later = "menu perLocalit1\ntype l03",
     .shown = range(30, 37),
     .thumb = 18},
    // An index cut at a record boundary would leave the localities of its
    // lost runs unfound: entering its mode refuses it, and the mode in use
    // stays.
    {.name = "LocalityIndexCutAtARecordBoundary",
     .script = "menu perCAP1",
     .meanwhile = [](const ProgramDir& d) { fs::resize_file(d / "localita.lox", 2 * 6); },
     .later = "menu perLocalit1",
     .shown = reversed(22, 29),
     .thumb = 9,
     .mode = "cap",
     .max = kCapCount,
     .message = "Lumetra|stop|Errore di I/O su {dir}/localita.lox: l'ultima chiave, \"L01\", non è "
                "quella dell'ultima voce di {dir}/localita.loc, \"L02\": l'indice è incompleto o "
                "di un altro insieme di dati\r"},
    // A FIFO in place of an ordering is refused at once, not waited on.
    {.name = "FifoInPlaceOfTheProvinceOrdering",
     .before =
         [](const ProgramDir& d) {
             d.remove("locapv.cod");
             ASSERT_EQ(::mkfifo((d / "locapv.cod").c_str(), 0600), 0);
         },
     .script = "menu perProvincia1",
     .shown = range(0, 7),
     .message = "Lumetra|stop|Errore di I/O su {dir}/locapv.cod: non è un file di dati ma una "
                "FIFO\r"},
    // Four characters find the last entry of the last run of an ordering.
    {.name = "LastLocalityByFourLetters", .script = "type l029", .shown = {29}, .thumb = 27},
    {.name = "LastPostalCodeByFourDigits",
     .script = "menu perCAP1\ntype 9995",
     .shown = {1},
     .thumb = 29,
     .mode = "cap",
     .max = kCapCount},
};

class LocalityEdges : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(LocalityEdges, LeaveTheWindowSound) {
    const EdgeCase& c = GetParam();
    ProgramDir dir{mixedLocalities(kCount), sampleProvinces()};
    if (c.before)
        c.before(dir);
    auto run = c.meanwhile ? drive(
                                 dir.path(), c.script, [&] { c.meanwhile(dir); },
                                 QString(c.later) + "\nstate")
                           : drive(dir.path(), QString(c.script) + "\nstate");
    for (const auto& line : run.lines)
        EXPECT_FALSE(line.contains("error")) << line["error"].toString().toStdString();
    const auto shownMessages = run.messages();
    const QStringList messages(shownMessages.begin(), shownMessages.end());
    if (c.message) {
        ASSERT_EQ(messages.size(), 1) << messages.join('\n').toStdString();
        const QString expected = QString::fromUtf8(c.message).replace(
            "{dir}", QString::fromStdString(dir.path().string()));
        EXPECT_TRUE(messages.front().startsWith(expected)) << messages.front().toStdString();
    } else {
        EXPECT_TRUE(messages.empty()) << messages.join('\n').toStdString();
    }

    QJsonObject s = run.state();
    EXPECT_EQ(s["SearchMode"].toString(), c.mode);
    EXPECT_EQ(s["ScrollBar1"].toObject()["max"].toInt(), c.max);
    EXPECT_EQ(s["ScrollBar1"].toObject()["position"].toInt(), c.thumb);
    EXPECT_TRUE(s["HasProvinces"].toBool());
    EXPECT_EQ(s["ProvinceCodes"].toArray().size(), c.provinces);

    QJsonObject grid = s["StringGrid1"].toObject();
    QStringList expected;
    for (int n : c.shown)
        expected << entry(n);
    if (expected.empty())
        expected << QString(); // the one row of an empty window
    if (c.designRows)
        expected = QStringList(8, QString());
    QStringList names;
    for (const auto& row : grid["cells"].toArray())
        names << row[0].toString();
    EXPECT_EQ(names, expected);
    EXPECT_EQ(grid["row"].toInt(), c.row);
    EXPECT_EQ(s["SavedRow"].toInt(), c.row);
    // The current row is the one highlighted while the grid has the focus,
    // and its note is shown.
    const bool focused = grid["focus"].toBool();
    const auto row = static_cast<std::size_t>(c.row);
    const QString rowNote = row < c.shown.size() ? note(c.shown[row]) : QString();
    const QJsonArray selection = grid["selection"].toArray();
    if (focused)
        EXPECT_EQ(selection, (QJsonArray{0, c.row, 2, c.row}));
    else
        EXPECT_GE(selection[0].toInt(), 3) << "a row is highlighted without the focus";
    EXPECT_EQ(s["notes"].toObject()["visible"].toBool(), focused && !rowNote.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(MainWindow, LocalityEdges, ::testing::ValuesIn(kCases), CaseName());

} // namespace
} // namespace lumetra::test
