// Searching the bundled data as an Italian user types: accents, typographic
// apostrophes, second-language names, postal codes, and searches that find
// nothing.
#include "support/case_name.h"
#include "support/drive.h"
#include "support/fixtures.h"

#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace lumetra::test {
namespace {

struct TypedCase {
    const char* name;
    const char* menu; // the mode's menu item, or nullptr for locality mode
    const char* typed;
    const char* expectedText; // what the box shows
    const char* firstRow;     // "LOC|PV|CAP"
    const char* secondName;   // the first row's second name line
    bool noMatch;
};

std::ostream& operator<<(std::ostream& out, const TypedCase& c) {
    return out << c.name;
}

class BundledSearch : public ::testing::TestWithParam<TypedCase> {};

TEST_P(BundledSearch, FindsThePlaceOrShowsThatNothingMatches) {
    const TypedCase& c = GetParam();
    QString script = c.menu ? QString("menu %1\n").arg(c.menu) : QString();
    script += QString::fromUtf8("type %1\nstate").arg(QString::fromUtf8(c.typed));
    auto s = drive(LUMETRA_PROGRAM_DIR, script).state();
    const QJsonObject box = s["Cerca"].toObject();
    EXPECT_EQ(box["text"].toString(), QString::fromUtf8(c.expectedText));
    EXPECT_EQ(rows(s["StringGrid1"].toObject()).front(), c.firstRow);
    EXPECT_EQ(s["RowBil"].toArray()[0].toString(), c.secondName);
    EXPECT_EQ(box["noMatch"].toBool(), c.noMatch);
}

// A text that begins no entry shows the first page of the ordering, as any
// search does, and the box says so.
const TypedCase kTyped[] = {
    {"GraveAccent", nullptr, "Forlì", "FORLI'", "FORLI'|FC|", "", false},
    {"AccentWithinAWord", nullptr, "Sèn Jan", "SEN JAN", "SEN JAN|TN|38036",
     "SAN GIOVANNI DI FASSA", false},
    {"TypedApostrophe", nullptr, "sant'anna d'alfaedo", "SANT'ANNA D'ALFAEDO",
     "SANT'ANNA D'ALFAEDO|VR|37020", "", false},
    {"CodeOf2026", nullptr, "segrate", "SEGRATE", "SEGRATE|MI|20054", "", false},
    {"ComuneOf2024", nullptr, "setteville", "SETTEVILLE", "SETTEVILLE|BL|32038", "", false},
    {"FormerName", nullptr, "Quero Vas", "QUERO VAS", "QUERO VAS|BL|32038", "SETTEVILLE", false},
    {"FormerNameOfARenamedComune", nullptr, "Ionadi", "IONADI", "IONADI|VV|89851", "JONADI", false},
    {"PostalCodeOf2026", "perCAP1", "20054", "20054", "SEGRATE|MI|20054", "", false},
    {"AccentWithinTheText", nullptr, "città di castello", "CITTA' DI CASTELLO",
     "CITTA' DI CASTELLO|PG|06012", "", false},
    {"TypographicApostrophe", nullptr, "L’Aquila", "L'AQUILA", "L'AQUILA|AQ|67100", "", false},
    {"GermanName", nullptr, "Bozen", "BOZEN", "BOZEN|BZ|39100", "BOLZANO", false},
    {"AnotherGermanName", nullptr, "Brixen", "BRIXEN", "BRIXEN|BZ|39042", "BRESSANONE", false},
    {"ItalianNameKeepsItsSecondName", nullptr, "bolzano", "BOLZANO", "BOLZANO|BZ|39100", "BOZEN",
     false},
    {"CityWithSeveralCodesShowsNoneByName", nullptr, "roma", "ROMA", "ROMA|RM|", "", false},
    {"CodeOfTheEntryFoundUnder", "perCAP1", "00118", "00118", "ROMA|RM|00118", "", false},
    {"WithoutAccentOrApostrophe", nullptr, "citta di castello", "CITTA DI CASTELLO",
     "ABANO TERME|PD|35031", "", true},
    {"LetterBeyondAName", nullptr, "ROMAX", "ROMAX", "ABANO TERME|PD|35031", "", true},
    {"NoSuchKey", nullptr, "XQ", "XQ", "ABANO TERME|PD|35031", "", true},
    {"NoSuchCode", "perCAP1", "00100", "00100", "CASAPE|RM|00010", "", true},
    {"NoSuchProvince", "perProvincia1", "RX", "RX", "AGRIGENTO|AG|92100", "", true},
};

INSTANTIATE_TEST_SUITE_P(Typed, BundledSearch, ::testing::ValuesIn(kTyped), CaseName());

// Rome has several codes: its row shows none, as by name, when the grid is
// paged to it among the comuni of its province (whose ordering's entries
// hold no code).
TEST(BundledSearchByProvince, ACityWithSeveralCodesShowsNone) {
    QString script = "menu perProvincia1\ntype RM\nkey Return\n";
    for (int page = 0; page < 13; ++page)
        script += "key PageDown\n";
    const QJsonObject grid =
        drive(LUMETRA_PROGRAM_DIR, script + "state").state()["StringGrid1"].toObject();
    const std::vector<QString> shown = rows(grid);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "ROMA|RM|"), shown.end())
        << QStringList(shown.begin(), shown.end()).join(' ').toStdString();
}

// What a user most likely meant by a name the postal form writes otherwise:
// the first suggestion, taken with Down and Enter, finds it.
TEST(BundledSuggestions, TheFirstLeadsToWhatWasMeant) {
    const struct {
        const char* typed;
        const char* suggestion;
        const char* firstRow;
    } cases[] = {
        {"Reggio Emilia", "REGGIO NELL'EMILIA (RE)", "REGGIO NELL'EMILIA|RE|"},
        {"Reggio Calabria", "REGGIO DI CALABRIA (RC)", "REGGIO DI CALABRIA|RC|"},
        {"citta di castello", "CITTA' DI CASTELLO (PG)", "CITTA' DI CASTELLO|PG|06012"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto states =
            drive(LUMETRA_PROGRAM_DIR,
                  QString::fromUtf8("type %1\nstate\nkey Down\nkey Return\nstate").arg(c.typed))
                .states();
        ASSERT_EQ(states.size(), 2u);
        const QJsonObject failed = states[0]["Cerca"].toObject();
        EXPECT_TRUE(failed["noMatch"].toBool());
        ASSERT_FALSE(failed["suggestions"].toArray().isEmpty());
        EXPECT_EQ(failed["suggestions"].toArray()[0].toString(), QString::fromUtf8(c.suggestion));
        EXPECT_EQ(rows(states[0]["StringGrid1"].toObject()).front(), "ABANO TERME|PD|35031");
        EXPECT_FALSE(states[1]["Cerca"].toObject()["noMatch"].toBool());
        EXPECT_TRUE(rows(states[1]["StringGrid1"].toObject()).front().startsWith(c.firstRow));
    }
}

// Postal codes and province codes are not names: a failed search there
// offers nothing.
TEST(BundledSuggestions, NoneForCodes) {
    for (const char* script :
         {"menu perCAP1\ntype 00100\nstate", "menu perProvincia1\ntype RX\nstate"}) {
        SCOPED_TRACE(script);
        const QJsonObject box = drive(LUMETRA_PROGRAM_DIR, script).state()["Cerca"].toObject();
        EXPECT_TRUE(box["noMatch"].toBool());
        EXPECT_EQ(box["suggestions"].toArray(), QJsonArray());
    }
}

// The codes of a comune in data/localita.csv, as its Caps column lists them.
QString bundledCodes(const QString& comune) {
    QFile csv(LUMETRA_SOURCE_DIR "/data/localita.csv");
    EXPECT_TRUE(csv.open(QIODevice::ReadOnly | QIODevice::Text));
    while (!csv.atEnd()) {
        const QStringList fields = QString::fromUtf8(csv.readLine()).split(',');
        if (fields.size() > 6 && fields[0] == comune)
            return fields[6];
    }
    return {};
}

// A comune with several codes has none of its own in its row: it is copied
// with every code it has, and its codes alone too.
TEST(BundledContextMenu, ACityWithSeveralCodesIsCopiedWithThem) {
    const struct {
        const char* typed;
        const char* comune; // as data/localita.csv names it
        const char* row;    // its name and province as the grid shows them
    } cases[] = {{"forlì", "Forlì", "FORLI'\tFC"}, {"roma", "Roma", "ROMA\tRM"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString codes = bundledCodes(QString::fromUtf8(c.comune));
        ASSERT_TRUE(codes.contains(' '));
        const auto states = drive(LUMETRA_PROGRAM_DIR,
                                  QString("type %1\nkey Return\nkey C+Ctrl\nstate\n"
                                          "context StringGrid1 0\nstate\nmenu CopiaCAP\nstate\n"
                                          "context StringGrid1 0\nmenu Copia\nstate")
                                      .arg(QString::fromUtf8(c.typed)))
                                .states();
        ASSERT_EQ(states.size(), 4u);
        EXPECT_EQ(states[0]["StringGrid1"].toObject()["cells"].toArray()[0].toArray()[2], "");
        const QString row = QString::fromUtf8(c.row) + "\t" + codes;
        EXPECT_EQ(states[0]["clipboard"].toString(), row);
        const QJsonArray menu = states[1]["StringGrid1"].toObject()["contextMenu"].toArray();
        ASSERT_EQ(menu.size(), 3);
        EXPECT_EQ(menu[1].toObject()["name"].toString(), "CopiaCAP");
        EXPECT_TRUE(menu[1].toObject()["enabled"].toBool());
        EXPECT_EQ(states[2]["clipboard"].toString(), codes);
        EXPECT_EQ(states[3]["clipboard"].toString(), row);
    }
}

// The detail sheet of the first row shows the locality as it was found: the
// German name with the Italian one under it, and in postal-code mode the
// code a city with several codes was found under.
TEST(BundledSheet, ShowsTheRowAsItWasFound) {
    const struct {
        const char* name;
        const char* menu;
        const char* typed;
        const char* loc;
        const char* bil;
        const char* cap;
        const char* note;
    } cases[] = {
        {"GermanName", nullptr, "bozen", "BOZEN", "BOLZANO", "39100", ""},
        {"CodeFoundUnder", "perCAP1", "00118", "ROMA", "", "00118", "CAP DA 00118 A 00199"},
        {"ByNameSeeTheNotes", nullptr, "roma", "ROMA", "", "VEDI NOTE", "CAP DA 00118 A 00199"},
        {"FewCodesListed", nullptr, "forlì", "FORLI'", "", "VEDI NOTE", "CAP 47121 47122"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString script = c.menu ? QString("menu %1\n").arg(c.menu) : QString();
        script += QString::fromUtf8("type %1\nkey Return\nkey Return\nstate")
                      .arg(QString::fromUtf8(c.typed));
        const QJsonObject sheet = drive(LUMETRA_PROGRAM_DIR, script).state()["sheet"].toObject();
        EXPECT_EQ(sheet["ELoc"].toObject()["text"].toString(), c.loc);
        EXPECT_EQ(sheet["EBil"].toObject()["text"].toString(), c.bil);
        EXPECT_EQ(sheet["ECap"].toObject()["text"].toString(), c.cap);
        EXPECT_EQ(sheet["ENot"].toObject()["text"].toString(), c.note);
    }
}

// Every name of the bundled sources whose written form holds more than plain
// letters and spaces (accents, apostrophes, hyphens, dots, ß; Italian, German,
// Slovene and Ladin spellings), typed letter by letter into the real search
// box as data/localita.csv writes it, finds its own row: the box shows a name
// that a row of the window has, in the name's province, and the search
// succeeds. (Names of plain letters only take capitals, and every name goes
// through the box's rule in the text library's postal form test.)
TEST(BundledNames, EachTypedAsItsSourceWritesItFindsItsRow) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z ]+$"));
    std::vector<std::pair<QString, QString>> names; // as written, province
    QString script;
    const auto csv =
        data::test::readCsv(std::filesystem::path(LUMETRA_SOURCE_DIR) / "data" / "localita.csv");
    for (std::size_t i = 1; i < csv.size(); ++i) {
        const QString name = QString::fromStdString(csv[i].at(0));
        if (plain.match(name).hasMatch())
            continue;
        names.emplace_back(name, QString::fromStdString(csv[i].at(1)));
        script += "key Escape\ntype " + name + "\nstate\n";
    }
    const auto states = drive(LUMETRA_PROGRAM_DIR, script).states();
    ASSERT_EQ(states.size(), names.size());
    EXPECT_GT(names.size(), 500u);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto& [name, pv] = names[i];
        const QJsonObject box = states[i]["Cerca"].toObject();
        const QString shown = box["text"].toString();
        bool found = false;
        for (const QString& row : rows(states[i]["StringGrid1"].toObject())) {
            const QStringList cells = row.split('|');
            const bool named = shown.size() < 30 ? cells[0] == shown : cells[0].startsWith(shown);
            found = found || (named && cells[1] == pv);
        }
        EXPECT_TRUE(found) << name.toStdString() << " (" << pv.toStdString() << ") shows "
                           << shown.toStdString();
        EXPECT_FALSE(box["noMatch"].toBool()) << name.toStdString();
    }
}

} // namespace
} // namespace lumetra::test
