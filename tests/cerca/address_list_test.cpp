// lumetra-cerca --verifica on small real-looking address lists over the
// bundled data: the outcome, codes and note of each row, the list's form
// kept (byte order mark, semicolons, line ends), the summary, the exit
// status, and lists that cannot be checked.
#include "cerca/cerca_run.h"
#include "common/csv_reader.h"
#include "support/fixtures.h"
#include "support/program_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <thread>

namespace lumetra::test {
namespace {

namespace fs = std::filesystem;
using data::test::readBytes;
using data::test::TempDir;
using data::test::writeBytes;

struct Row {
    const char* comune;
    const char* province;
    const char* code;
    const char* outcome;
    const char* validCodes; // nullptr: not checked
    const char* note;
};

const Row kRows[] = {
    {"Forlì", "FC", "47121", "ok", "47121 47122", ""},
    {"L’Aquila", "AQ", "67100", "ok", "67100", ""},
    {"Sant'Anna d'Alfaedo", "VR", "37020", "ok", "37020", ""},
    {"  città di castello ", "pg", "06012", "ok", "06012", ""},
    {"Roma", "RM", "00185", "ok", nullptr, ""},
    {"Roma", "Roma", "118", "ok", nullptr, ""},
    // Codes a spreadsheet kept as numbers, without their leading zeros.
    {"Viterbo", "VT", "1100", "ok", "01100", ""},
    {"Casape", "RM", "10", "ok", "00010", ""},
    // Spaces and tabs around a cell are not part of it.
    {"\tViterbo ", " VT\t", "\t01100 ", "ok", "01100", ""},
    {"ROMA", "RM", "00100", "cap non del comune", nullptr,
     "codice generico di città: serve la via"},
    {"Venezia", "VE", "30170", "cap non del comune", nullptr,
     "codice generico di città: serve la via"},
    // Another city's generic code, which is no comune's own.
    {"Milano", "MI", "00100", "cap non del comune", nullptr, "cap di nessun comune"},
    // Trieste's generic code given to Gorizia, whose one code (34170) shares
    // its first digits: Gorizia's code does not depend on the street.
    {"Gorizia", "GO", "34100", "cap non del comune", "34170", "cap di nessun comune"},
    {"Quero Vas", "BL", "32038", "ok", "32038", "comune attuale: SETTEVILLE"},
    {"Quero Vas", "BL", "32100", "cap non del comune", "32038",
     "comune attuale: SETTEVILLE; cap di un altro comune"},
    {"Monteciccardo", "PU", "61122", "ok", "61121 61122", "comune attuale: PESARO"},
    {"Bozen", "BZ", "39100", "ok", "39100", ""},
    {"Segrate", "MI", "20090", "cap non del comune", "20054", "cap di un altro comune"},
    {"Segrate", "MI", "20999", "cap non del comune", "20054", "cap di nessun comune"},
    {"Bolzano", "TN", "39100", "provincia diversa", "39100", "provincia del comune: BZ"},
    // Corvara is a comune of Pescara and the Ladin name of Corvara in Badia
    // (BZ): each name has the codes of the comune in its own province.
    {"Corvara", "BZ", "39033", "ok", "39033", ""},
    {"Corvara", "PE", "65020", "ok", "65020", ""},
    {"Corvara", "BZ", "65020", "cap non del comune", "39033", "cap di un altro comune"},
    {"Castro", "LE", "73030", "ok", "73030", ""},
    {"Castro", "", "24063", "ok", "24063", ""},
    {"Paperopoli", "XX", "12345", "comune non trovato", "", ""},
    {"Milano", "MI", "", "cap mancante", nullptr, ""},
};

std::string csvText(char separator, const char* lineEnd) {
    const std::string s(1, separator);
    std::string text = "Nome" + s + "Indirizzo" + s + "Comune" + s + "Prov." + s + "CAP" + lineEnd;
    int n = 0;
    for (const Row& row : kRows) {
        const std::string number = std::to_string(++n);
        text += "Cliente " + number + s + "\"Via Roma " + number + ", int. 2\"" + s + row.comune +
                s + row.province + s + row.code + lineEnd;
    }
    return text;
}

std::vector<std::vector<std::string>> parse(const std::string& text, char separator) {
    std::istringstream in(text);
    CsvReader reader(in, separator);
    std::vector<std::vector<std::string>> rows;
    while (auto row = reader.next())
        rows.push_back(row->fields);
    EXPECT_FALSE(reader.error()) << reader.error()->message;
    return rows;
}

void expectChecked(const std::string& out, char separator) {
    const auto rows = parse(out, separator);
    ASSERT_EQ(rows.size(), std::size(kRows) + 1);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"Nome", "Indirizzo", "Comune", "Prov.", "CAP",
                                                 "esito", "cap_validi", "nota"}));
    for (std::size_t i = 0; i < std::size(kRows); ++i) {
        const Row& expected = kRows[i];
        const std::vector<std::string>& row = rows[i + 1];
        SCOPED_TRACE(std::string(expected.comune) + ' ' + expected.code);
        ASSERT_EQ(row.size(), 8u);
        EXPECT_EQ(row[1], "Via Roma " + std::to_string(i + 1) + ", int. 2");
        EXPECT_EQ(row[2], expected.comune);
        EXPECT_EQ(row[5], expected.outcome);
        if (expected.validCodes) {
            EXPECT_EQ(row[6], expected.validCodes);
        }
        EXPECT_EQ(row[7], expected.note);
    }
}

const char* const kSummary = "27 indirizzi controllati: 16 ok, 8 cap non del comune, "
                             "1 comune non trovato, 1 provincia diversa, 1 cap mancante\n";

TEST(AddressList, CommaSeparated) {
    TempDir dir;
    const auto list = dir.path() / "indirizzi.csv";
    writeBytes(list, csvText(',', "\n"));
    const CercaRun run = cerca({"--verifica", QString::fromStdString(list.string())});
    EXPECT_EQ(run.status, 1);
    expectChecked(run.out.toStdString(), ',');
    EXPECT_EQ(run.err.toStdString(), "lumetra-cerca: " + list.string() + ": " + kSummary);
    EXPECT_EQ(readBytes(list), csvText(',', "\n"));
}

// As a spreadsheet in Italian saves it: a byte order mark, semicolons, CRLF;
// the rows come out in the same form.
TEST(AddressList, SemicolonsWithAByteOrderMark) {
    TempDir dir;
    const auto list = dir.path() / "indirizzi.csv";
    const std::string text = "\xEF\xBB\xBF" + csvText(';', "\r\n");
    writeBytes(list, text);
    const CercaRun run = cerca({"--verifica", QString::fromStdString(list.string())});
    EXPECT_EQ(run.status, 1);
    const std::string out = run.out.toStdString();
    ASSERT_TRUE(
        out.starts_with("\xEF\xBB\xBFNome;Indirizzo;Comune;Prov.;CAP;esito;cap_validi;nota\r\n"))
        << out.substr(0, 80);
    EXPECT_EQ(out.find('\n'), out.find("\r\n") + 1);
    expectChecked(out, ';');
    EXPECT_EQ(readBytes(list), text);
}

// A list on a pipe, which cannot go back, is read as the same list in a
// file is: on standard input, named - or /dev/stdin, and from a FIFO; also
// beyond the part read ahead to learn its form.
TEST(AddressList, AListOnAPipeIsReadAsAFileIs) {
    TempDir dir;
    std::string text = "\xEF\xBB\xBF" + csvText(';', "\r\n");
    const std::string rows = text.substr(text.find("\r\n") + 2);
    for (int copy = 0; copy < 100; ++copy)
        text += rows;
    const auto file = dir.path() / "indirizzi.csv";
    writeBytes(file, text);
    const CercaRun fromFile = cerca({"--verifica", QString::fromStdString(file.string())});
    ASSERT_EQ(fromFile.status, 1);
    const std::string summary =
        fromFile.err.toStdString().substr(("lumetra-cerca: " + file.string()).size());
    // Every row checked, once in the file and in each of its copies.
    EXPECT_TRUE(summary.starts_with(": " + std::to_string(101 * std::size(kRows)) +
                                    " indirizzi controllati: "))
        << summary;

    const auto fifo = dir.path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The list's writer, once the tool opens the FIFO to read it.
    std::thread writer([&] {
        const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        int fd = -1;
        while ((fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK)) < 0 &&
               std::chrono::steady_clock::now() < patience)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (fd < 0)
            return;
        ::fcntl(fd, F_SETFL, 0);
        for (std::size_t at = 0; at < text.size();) {
            const ssize_t written = ::write(fd, text.data() + at, text.size() - at);
            if (written <= 0)
                break;
            at += static_cast<std::size_t>(written);
        }
        ::close(fd);
    });
    const CercaRun fromFifo = cerca({"--verifica", QString::fromStdString(fifo.string())});
    writer.join();
    EXPECT_EQ(fromFifo.status, fromFile.status);
    EXPECT_EQ(fromFifo.out, fromFile.out);
    EXPECT_EQ(fromFifo.err.toStdString(), "lumetra-cerca: " + fifo.string() + summary);

    const struct {
        const char* name;
        const char* shownAs;
    } onInput[] = {{"-", "(standard input)"}, {"/dev/stdin", "/dev/stdin"}};
    for (const auto& c : onInput) {
        SCOPED_TRACE(c.name);
        const CercaRun run = cerca({"--verifica", c.name},
                                   {.input = QByteArray::fromStdString(text), .outputFile = {}});
        EXPECT_EQ(run.status, fromFile.status);
        EXPECT_EQ(run.out, fromFile.out);
        EXPECT_EQ(run.err.toStdString(), std::string("lumetra-cerca: ") + c.shownAs + summary);
    }
}

TEST(AddressList, EveryRowOkIsStatusZero) {
    TempDir dir;
    const auto list = dir.path() / "ok.csv";
    writeBytes(list, "Località,Provincia,Cap\nForlì,FC,47122\n\nBressanone,BZ,39042\n");
    const CercaRun run = cerca({"--verifica", QString::fromStdString(list.string())});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.toStdString(), "Località,Provincia,Cap,esito,cap_validi,nota\n"
                                     "Forlì,FC,47122,ok,47121 47122,\n"
                                     "\n"
                                     "Bressanone,BZ,39042,ok,39042,\n");
    EXPECT_EQ(run.err.toStdString(),
              "lumetra-cerca: " + list.string() + ": 2 indirizzi controllati: 2 ok\n");
}

// The columns are found by their header names as people write them: in any
// case, with or without accents, dots, spaces and underscores; the province
// column may be missing. A list of one address says so in the singular.
TEST(AddressList, ColumnsAreFoundByTheirHeaderNamesAsWritten) {
    const char* const otherProvince = "provincia diversa;47121 47122;provincia del comune: FC";
    const char* const oneOtherProvince = "0 ok, 1 provincia diversa";
    const struct {
        const char* header;
        const char* row; // Forlì with Bologna's province, where there is a column for it
        const char* verdict;
        const char* summary;
    } cases[] = {
        {"Comune;Provincia;CAP", "Forlì;BO;47121", otherProvince, oneOtherProvince},
        {"LOCALITÀ;PROV.;C.A.P.", "Forlì;BO;47121", otherProvince, oneOtherProvince},
        {"città;pv;cap", "Forlì;BO;47121", otherProvince, oneOtherProvince},
        {"Localita';Prov;C. A. P.", "Forlì;Bologna;47121", otherProvince, oneOtherProvince},
        {"Nome;Città;C_A_P", "Rossi;Forlì;47121", "ok;47121 47122;", "1 ok"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        TempDir dir;
        const auto list = dir.path() / "uno.csv";
        writeBytes(list, std::string(c.header) + "\n" + c.row + "\n");
        const CercaRun run = cerca({"--verifica", QString::fromStdString(list.string())});
        EXPECT_EQ(run.out.toStdString(), std::string(c.header) + ";esito;cap_validi;nota\n" +
                                             c.row + ";" + c.verdict + "\n");
        EXPECT_EQ(run.err.toStdString(), "lumetra-cerca: " + list.string() +
                                             ": 1 indirizzo controllato: " + c.summary + "\n");
    }
}

// The list is read a block at a time: fields longer than a block, plain or
// quoted, which a block's end cuts in two, are read whole.
TEST(AddressList, FieldsLongerThanTheReadersBlockAreReadWhole) {
    const std::string plain(100000, 'A');
    const std::string quoted = "\"" + std::string(70000, 'B') + ", \"\"interno\"\"\"";
    TempDir dir;
    const auto list = dir.path() / "lunghi.csv";
    const std::string rows = plain + ",Forlì,47121\n" + quoted + ",Forlì,47122\n";
    writeBytes(list, "Note,Comune,CAP\n" + rows);
    const CercaRun run = cerca({"--verifica", QString::fromStdString(list.string())});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.toStdString(), "Note,Comune,CAP,esito,cap_validi,nota\n" + plain +
                                         ",Forlì,47121,ok,47121 47122,\n" + quoted +
                                         ",Forlì,47122,ok,47121 47122,\n");
}

// A row with fewer fields than the header, as a spreadsheet saves one whose
// last cells are empty: the added columns still stand under their headers,
// and a missing code is a missing code.
TEST(AddressList, ShortRowsKeepTheAddedColumnsUnderTheirHeaders) {
    TempDir dir;
    const auto list = dir.path() / "corti.csv";
    writeBytes(list, "Nome;Comune;Prov;CAP;Telefono;Email\r\n"
                     "Rossi;Forlì;FC;47121\r\n"
                     "Bianchi;Bozen\r\n"
                     "Verdi;Viterbo;VT;01100;0761 1;v@example.it\r\n");
    const CercaRun run = cerca({"--verifica", QString::fromStdString(list.string())});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out.toStdString(), "Nome;Comune;Prov;CAP;Telefono;Email;esito;cap_validi;nota\r\n"
                                     "Rossi;Forlì;FC;47121;;;ok;47121 47122;\r\n"
                                     "Bianchi;Bozen;;;;;cap mancante;39100;\r\n"
                                     "Verdi;Viterbo;VT;01100;0761 1;v@example.it;ok;01100;\r\n");
}

// A second name whose comune's name is also a comune of another province
// takes the codes of the comune in its own province, whichever of the two
// comes first.
TEST(AddressList, ASecondNameTakesTheCodesOfItsOwnProvincesComune) {
    Rows localities = sampleLocalities();
    for (auto& row : localities)
        row.emplace_back();
    localities.push_back({"SAN MARTINO", "BZ", "", "39010", "ST. MARTIN", "", "", ""});
    localities.push_back({"SAN MARTINO", "TN", "", "38058", "SAN MARTIN", "", "", ""});
    localities.push_back({"ST. MARTIN", "BZ", "", "39010", "SAN MARTINO", "", "", "SAN MARTINO"});
    localities.push_back({"SAN MARTIN", "TN", "", "38058", "SAN MARTINO", "", "", "SAN MARTINO"});
    Rows provinces = sampleProvinces();
    provinces.push_back({"TN", "Trento"});
    const ProgramDir program{localities, provinces};
    TempDir dir;
    const auto list = dir.path() / "nomi.csv";
    writeBytes(list, "Comune,Prov,CAP\n"
                     "St. Martin,BZ,39010\n"
                     "San Martin,Trento,38058\n"
                     "St. Martin,BZ,38058\n"
                     "San Martino,TN,38058\n");
    const CercaRun run =
        cerca(program.path(), {"--verifica", QString::fromStdString(list.string())});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out.toStdString(),
              "Comune,Prov,CAP,esito,cap_validi,nota\n"
              "St. Martin,BZ,39010,ok,39010,\n"
              "San Martin,Trento,38058,ok,38058,\n"
              "St. Martin,BZ,38058,cap non del comune,39010,cap di un altro comune\n"
              "San Martino,TN,38058,ok,38058,\n");
}

// A list as text.
std::function<void(const fs::path&)> text(const std::string& text) {
    return [text](const fs::path& list) { writeBytes(list, text); };
}

TEST(AddressList, ListsThatCannotBeCheckedAreErrors) {
    // A record within the byte limit by its fields alone, beyond it with its
    // separators.
    std::string separated = "Comune,Cap\nRoma,00185";
    for (int field = 0; field < 16000; ++field)
        separated += "," + std::string(65, 'x');
    separated += "\n";
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make; // what is at the list's place; none: nothing
        const char* message;
    } cases[] = {
        {"NoFile", {}, ": impossibile aprire il file: file o cartella inesistente"},
        {"Folder", [](const fs::path& list) { fs::create_directory(list); },
         ": impossibile leggere il file: è una cartella"},
        {"DeviceError", [](const fs::path& list) { fs::create_symlink("/proc/self/mem", list); },
         ": impossibile leggere il file: errore di input/output"},
        {"Empty", text(""), ": il file è vuoto"},
        {"NoComuneColumn", text("Paese,Cap\nRoma,00185\n"), ": manca la colonna del comune"},
        {"NoCodeColumn", text("Comune,Provincia\nRoma,RM\n"), ": manca la colonna del cap"},
        {"UnclosedQuote", text("Comune,Cap\nRoma,00185\n\"Milano,20121\n"),
         ", riga 3: campo tra virgolette"},
        {"LineOfSeparators", text("Comune,Cap\n" + std::string(10'000'000, ',') + "\n"),
         ", riga 2: un record di più di 16384 campi"},
        {"HeaderOfTooManyColumns", text("Comune,Cap" + std::string(20'000, ',') + "\nRoma,00185\n"),
         ", riga 1: un record di più di 16384 campi"},
        {"LongByItsSeparators", text(separated), ", riga 2: un record più lungo di 1048576 byte"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto list = dir.path() / "elenco.csv";
        if (c.make)
            c.make(list);
        const CercaRun run = cerca({"--verifica", QString::fromStdString(list.string())});
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.err.startsWith(("lumetra-cerca: " + list.string()).c_str()))
            << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    }
}

} // namespace
} // namespace lumetra::test
