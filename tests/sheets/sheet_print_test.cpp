// Printing a detail sheet: the print dialog answered by the driver, the page
// as draw operations, and one real print to a PDF file read back.
#include "sheets/sheet_fixtures.h"
#include "support/drive.h"
#include "support/fixtures.h"
#include "support/qt_print.h"

#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstddef>

namespace lumetra::test {
namespace {

using data::test::TempDir;

// The texts a print drew, in order, each with the top of its row.
struct Drawn {
    QString text;
    int y;
    friend bool operator==(const Drawn&, const Drawn&) = default;
    friend void PrintTo(const Drawn& d, std::ostream* out) {
        *out << '"' << d.text.toStdString() << "\" at " << d.y;
    }
};

std::vector<Drawn> texts(const QJsonObject& print) {
    std::vector<Drawn> drawn;
    for (const auto& value : print["ops"].toArray()) {
        const QJsonObject op = value.toObject();
        if (op.contains("text"))
            drawn.push_back({op["text"].toString(), op["y"].toInt()});
    }
    return drawn;
}

// Runs a program on a file and returns what it wrote.
QString output(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    EXPECT_TRUE(process.waitForFinished(30000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

class SheetPrint : public ::testing::Test {
protected:
    SheetDir dir{{{"laspezia", speziaStreets()}}};
};

// Each sheet prints its six rows in its own order, every label even where the
// sheet hides the row, and the values as the fields show them.
TEST_F(SheetPrint, EachSheetPrintsItsRowsInItsOrder) {
    const std::array<int, 6> rows{345, 446, 547, 648, 750, 851};
    struct Case {
        const char* name;
        QString open;
        std::vector<QString> labels; // at the rows' tops, but the second or third
        std::size_t unlabelled;      // the row without a label
        std::vector<QString> values;
    };
    const Case cases[] = {
        {"locality",
         openLocality("ALFA"),
         {"Località :", "Provincia :", "C.A.P. :", "Agenzia recapito :", "Note :"},
         1,
         {"ALFA", "", "Alfa   AA", "10001", "UFFICIO ALFA", "NOTA ALFA"}},
        {"locality without office, notes, code or province",
         openLocality("DELTA"),
         {"Località :", "Provincia :", "C.A.P. :", "Agenzia recapito :", "Note :"},
         1,
         {"DELTA", "", "Delta   DD", "10004", "", ""}},
        {"locality without province code",
         openLocality("EPSILON"),
         {"Località :", "Provincia :", "C.A.P. :", "Agenzia recapito :", "Note :"},
         1,
         {"EPSILON", "", "   ", "10005", "UFFICIO EPSILON", ""}},
        {"locality without postal code",
         openLocality("KAPPA"),
         {"Località :", "Provincia :", "C.A.P. :", "Agenzia recapito :", "Note :"},
         1,
         {"KAPPA", "", "Kappa   KK", "VEDI NOTE", "", "CAP DA 10010 A 10011"}},
        {"street",
         openStreet("VIA CHIODO"),
         {"Città :", "Località :", "Note :", "C.A.P. :", "Agenzia recapito :"},
         2,
         {"LA SPEZIA   SP", "VIA", "VIA CHIODO", "DA 1 A 99", "19121", "LA SPEZIA CENTRO"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto run = drive(dir.path(), c.open + "print 2400 3400 300 portrait\nclick Stampa\nstate");
        ASSERT_EQ(run.prints().size(), 1u);
        const QJsonObject print = run.prints()[0];
        EXPECT_EQ(print["title"].toString(), "Stampa C.A.P.");
        EXPECT_EQ(print["pages"].toInt(), 1);
        std::vector<Drawn> expected{{"Lumetra", 145}};
        for (std::size_t i = 0, label = 0; i < 6; ++i)
            if (i != c.unlabelled)
                expected.push_back({c.labels[label++], rows[i]});
        for (std::size_t i = 0; i < 6; ++i)
            expected.push_back({c.values[i], rows[i]});
        EXPECT_EQ(texts(print), expected);
        EXPECT_FALSE(sheetOf(run.state()).isEmpty()) << "the sheet stays open";
    }
}

TEST_F(SheetPrint, WithoutTheProvinceTableTheProvinceLineIsSpacesAndCode) {
    dir.remove("cap.pv");
    auto run =
        drive(dir.path(), openLocality("ALFA") + "print 2400 3400 300 portrait\nclick Stampa");
    ASSERT_EQ(run.prints().size(), 1u);
    EXPECT_EQ(texts(run.prints()[0])[8].text, "   AA");
}

// Cancelling the dialog or a printer that fails prints nothing and leaves
// the sheet open as it was; the failure is shown in the error report.
TEST_F(SheetPrint, CancellingOrAFailingPrinterChangesNothing) {
    struct Case {
        QString answer;
        std::vector<QString> messages;
    };
    const Case cases[] = {
        {"print cancel", {}},
        {"print fail",
         {"Lumetra|stop|Errore di stampa: impossibile avviare la stampa su lumetra-drive"}},
        {"print pdf /nonexistent-folder/sheet.pdf",
         {"Lumetra|stop|Errore di stampa: impossibile scrivere il file "
          "/nonexistent-folder/sheet.pdf: la cartella non esiste"}},
        {"print pdf /dev/full",
         {"Lumetra|stop|Errore di stampa: impossibile scrivere il file /dev/full: il disco è "
          "pieno"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        for (const QString& open : {openLocality("ALFA"), openStreet("VIA CHIODO")}) {
            auto run = drive(dir.path(), open + "state\n" + c.answer + "\nclick Stampa\nstate");
            auto states = run.states();
            ASSERT_EQ(states.size(), 2u);
            EXPECT_FALSE(sheetOf(states[1]).isEmpty());
            EXPECT_EQ(sheetOf(states[1]), sheetOf(states[0]));
            EXPECT_EQ(run.messages(), c.messages);
            for (const QJsonObject& print : run.prints())
                EXPECT_FALSE(print.contains("ops"));
        }
    }
}

// Printing to a FIFO that another user made at the path in a shared folder
// (/tmp), with no one reading it, never holds the program up: the error box,
// and the sheet stays; and a read-only PDF of the user's is not printed
// over: the box says so, and the file stays as it was.
TEST_F(SheetPrint, ATargetNotToBeWrittenIsAnErrorBoxAndStays) {
    TempDir shared;
    ASSERT_EQ(::chmod(shared.path().c_str(), 01777), 0);
    const std::string fifo = (shared.path() / "scheda.pdf").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(fifo.c_str(), 65534, 65534), 0);
    }
    const std::string readOnly = (shared.path() / "mia.pdf").string();
    data::test::writeBytes(readOnly, "vecchia scheda");
    ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
    const struct {
        std::string file;
        QString message;
    } cases[] = {
        {fifo,
         QString::fromStdString("Lumetra|stop|Errore di stampa: impossibile scrivere il file " +
                                fifo + ": non è un file normale ma una FIFO")},
        {readOnly, QString::fromStdString("Lumetra|stop|Errore di stampa: il file " + readOnly +
                                          " è di sola lettura")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto run = drive(dir.path(), openLocality("ALFA") + "state\nprint pdf " +
                                         QString::fromStdString(c.file) + "\nclick Stampa\nstate");
        ASSERT_EQ(run.exitCode, 0) << "the driver did not end";
        EXPECT_EQ(run.messages(), std::vector<QString>{c.message});
        const auto states = run.states();
        ASSERT_EQ(states.size(), 2u);
        EXPECT_EQ(sheetOf(states[1]), sheetOf(states[0]));
    }
    EXPECT_EQ(data::test::readBytes(readOnly), "vecchia scheda");
}

// Enter prints unless "Esci" has the focus; Alt+S prints from anywhere.
TEST_F(SheetPrint, StampaIsTheDefaultButtonWithAnAccessKey) {
    struct Case {
        const char* keys;
        bool prints;
    };
    const Case cases[] = {{"click ELoc\nkey Return", true},
                          {"key S+Alt", true},
                          {"key Tab\nkey Return", true},
                          {"key Return", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        auto run = drive(dir.path(), openLocality("ALFA") + "print 2400 3400 300 portrait\n" +
                                         c.keys + "\nstate");
        EXPECT_EQ(run.prints().size(), c.prints ? 1u : 0u);
        EXPECT_EQ(run.state().contains("sheet"), c.prints);
    }
}

// A real printer writing a PDF file: one page with the heading, the labels and
// the values, in Liberation Serif, which stands for Times New Roman.
TEST_F(SheetPrint, APdfFileHoldsTheSheetOnOnePage) {
    TempDir out;
    const QString file = QString::fromStdString((out.path() / "scheda.pdf").string());
    auto run = drive(dir.path(), openStreet("VIA CHIODO") + "print pdf " + file + "\nclick Stampa");
    ASSERT_EQ(run.prints().size(), 1u);
    EXPECT_EQ(run.prints()[0]["file"].toString(), file);

    const QString info = output("pdfinfo", {file});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Title:\\s+Stampa C.A.P.\\n")))
        << info.toStdString();
    // Each label with its value on its line, in the street sheet's order.
    const QString text = output("pdftotext", {"-layout", file, "-"});
    const QRegularExpression page(
        "^Lumetra\\s+Città : +LA SPEZIA +SP\\s+Località : +VIA\\s+VIA CHIODO\\s+Note : +DA 1 A 99"
        "\\s+C\\.A\\.P\\. : +19121\\s+Agenzia recapito : +LA SPEZIA CENTRO\\s*$");
    EXPECT_TRUE(page.match(text).hasMatch()) << text.toStdString();
    const QString fonts = output("pdffonts", {file});
    EXPECT_TRUE(fonts.contains("LiberationSerif-Bold")) << fonts.toStdString();
    EXPECT_TRUE(fonts.contains(QRegularExpression("LiberationSerif\\s"))) << fonts.toStdString();
}

} // namespace
} // namespace lumetra::test
