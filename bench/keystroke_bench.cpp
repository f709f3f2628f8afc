// Times what one keystroke costs in the search windows, side by side with the
// same keystroke done on an in-memory floor (a sorted std::vector<std::string>
// and lower_bound) and on SQLite (an index on the search field, the statement
// prepared once, the database in memory and on disk). Each keystroke is the
// same search-box update followed, for the comparisons, by the same fill of
// the same grid rows from the entry found, so that the ratios compare the
// search alone. The data sets are the bundled data and limit sets with 32,767
// entries in one run in every mode and a city of 32,767 streets in one run.
// Also times the first keystroke after start-up, keystrokes that leave a
// search failing, and the refills at the edge of the result window.
#include "baselines.h"
#include "orderings.h"
#include "timing.h"

#include "app/main_window.h"
#include "app/run_state.h"
#include "common/csv_writer.h"
#include "common/record_file.h"
#include "data/builder.h"
#include "locality/locality_view.h"
#include "search_ui/search_box.h"
#include "streets/street_view.h"
#include "streets/street_window.h"
#include "text/disk_text.h"
#include "toolkit/application.h"
#include "toolkit/messages.h"
#include "toolkit/string_grid.h"
#include "toolkit/user_action.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>

#include <unistd.h>
#include <valgrind/callgrind.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace lumetra;
using namespace lumetra::bench;

namespace {

// Under callgrind (--callgrind) every step is taken once: its instruction
// counts do not change from one round to the next.
bool underCallgrind = false;
int rounds() {
    return underCallgrind ? 1 : 15;
}
int startUps() {
    return underCallgrind ? 1 : 15;
}

// Runs a timed step; under callgrind only the timed steps are counted, and
// each contender's steps of a line are written out under the name
// "line|contender|steps" (bench/callgrind.sh reads them).
template <class F> void counted(F&& step) {
    CALLGRIND_TOGGLE_COLLECT;
    step();
    CALLGRIND_TOGGLE_COLLECT;
}
void writeCounts(const std::string& line, const char* contender, std::size_t steps) {
    if (!underCallgrind)
        return;
    const std::string name = line + "|" + contender + "|" + std::to_string(steps);
    CALLGRIND_DUMP_STATS_AT(name.c_str());
}

// Every prefix of each word, then the empty box, as a user types and clears.
std::vector<QString> typing(const std::vector<QString>& words) {
    std::vector<QString> texts;
    for (const QString& word : words) {
        for (int n = 1; n <= word.size(); ++n)
            texts.push_back(word.left(n));
        texts.emplace_back();
    }
    return texts;
}

void buildFolder(const fs::path& source, const fs::path& output) {
    auto result = data::build(source, output);
    if (!result.ok) {
        for (const auto& e : result.errors)
            std::fprintf(stderr, "%s\n", e.c_str());
        std::exit(1);
    }
}

// The limit set: one run of 32,767 localities under one key in every mode,
// and one city of 32,767 streets under one key.
void writeLimitSources(const fs::path& source) {
    std::vector<std::vector<std::string>> localita, streets;
    char name[32], cap[8];
    for (int i = 0; i < RecordFile::MaxRecords; ++i) {
        std::snprintf(name, sizeof name, "AAA%05d", i);
        std::snprintf(cap, sizeof cap, "001%02d", i % 100);
        localita.push_back({name, "MI", "", cap, "", "", ""});
        std::snprintf(name, sizeof name, "VIA %05d", i);
        streets.push_back({name, "VIA", "RM", cap, "ROMA", i % 2 ? "" : "DA 1 A 99"});
    }
    fs::create_directories(source / "zone");
    writeCsv(source / "localita.csv", {"Loc", "Pv", "Rec", "Cap", "Bil", "Note", "Caps"}, localita);
    writeCsv(source / "province.csv", {"Pv", "Nome"}, {{"MI", "Milano"}});
    writeCsv(source / "zone" / "roma.csv", {"Via", "Denom", "Pv", "Cap", "Uff", "Civici"}, streets);
}

// The bundled data with a city of streets of its size: no street directory
// comes with the program, so Roma's streets are named after the bundled
// comuni ("VIA " and the name), with a civic text on every other one.
void writeBundledSources(const fs::path& source, const fs::path& built) {
    fs::create_directories(source / "zone");
    for (const char* file : {"localita.csv", "province.csv"})
        fs::copy_file(fs::path(LUMETRA_SOURCE_DIR "/data") / file, source / file);
    std::vector<std::vector<std::string>> streets;
    int i = 0;
    for (const Entry& e : localityOrdering(built, "localita").entries) {
        const std::string name = ("VIA " + e.key).substr(0, 40);
        streets.push_back(
            {name, i % 3 ? "VIA" : "PIAZZA", "RM", "00118", "ROMA", i % 2 ? "" : "DA 1 A 99"});
        ++i;
    }
    data::writeCsv(source / "zone" / "roma.csv", {"Via", "Denom", "Pv", "Cap", "Uff", "Civici"},
                   streets);
}

// One line of the table: a window (and mode) on a data set, the program's
// keystrokes and the same keystrokes on the floor and on SQLite.
struct Line {
    std::string what;
    Timing program, floor, sqliteMemory, sqliteDisk;
};

// A way of answering the search box: attached to it for one round.
struct Contender {
    const char* name;
    Timing* timing;
    std::function<QMetaObject::Connection()> attach;
};

// Types the texts into box, round after round, with each contender attached
// in turn, so that the machine's moods fall on all of them alike.
void race(QLineEdit* box, const std::vector<QString>& texts, const std::string& line,
          std::vector<Contender> contenders) {
    for (int round = 0; round < rounds(); ++round) {
        for (Contender& c : contenders) {
            QMetaObject::Connection connection = c.attach();
            for (std::size_t i = 0; i < texts.size(); ++i)
                c.timing->add(i, [&] { counted([&] { box->setText(texts[i]); }); });
            QObject::disconnect(connection);
            writeCounts(line, c.name, texts.size());
        }
    }
}

// The contenders besides the program: the floor and SQLite over the same
// ordering, filling the program's own grid.
void raceWithBaselines(QLineEdit* box, const std::vector<QString>& texts, Line& line,
                       std::function<QMetaObject::Connection()> program, const Ordering& ordering,
                       RowFill& fill, int visibleRows, const fs::path& diskFile) {
    FloorSearch floor(ordering);
    SqliteSearch memory(ordering, {}, visibleRows);
    SqliteSearch disk(ordering, diskFile, visibleRows);
    auto attach = [&](Search& search) {
        return [&search, box, &fill, visibleRows] {
            return QObject::connect(box, &QLineEdit::textChanged, box,
                                    [&search, box, &fill, visibleRows] {
                                        search.keystroke(toDisk(box->text()), fill, visibleRows);
                                    });
        };
    };
    race(box, texts, line.what,
         {{"program", &line.program, std::move(program)},
          {"floor", &line.floor, attach(floor)},
          {"SQLite memory", &line.sqliteMemory, attach(memory)},
          {"SQLite disk", &line.sqliteDisk, attach(disk)}});
}

// Steps other than the search, timed in the program alone.
struct Steps {
    std::string what;
    Timing first, second, both;
};

// Line down and page down on the last row, alternately.
template <class Scroll> void refills(StringGrid* grid, Scroll scroll, Steps& r) {
    for (int step = 0; step < (underCallgrind ? 2 : 2000); ++step) {
        int pos = 0;
        grid->setRow(grid->rowCount() - 1);
        (step % 2 ? r.second : r.first).add(0, [&] {
            scroll(step % 2 ? ScrollBar::PageDown : ScrollBar::LineDown, pos);
        });
    }
}

struct Words {
    std::vector<QString> names, caps, provinces;
};

// Keystrokes that leave a search failing, in the program alone: the last
// letter of each text typed onto the rest of it, then the suggestions the
// window looks for once the keystroke has been handled.
void failedKeystrokes(QLineEdit* box, const std::string& what, const std::vector<QString>& texts,
                      std::vector<Steps>& failed) {
    for (const QString& text : texts) {
        Steps& r = failed.emplace_back();
        r.what = what + ", " + text.toStdString();
        for (int round = 0; round < (underCallgrind ? 1 : 10 * rounds()); ++round) {
            box->setText(text.chopped(1));
            QCoreApplication::sendPostedEvents();
            r.both.add(0, [&] {
                r.first.add(0, [&] { counted([&] { box->setText(text); }); });
                r.second.add(0, [] { counted([] { QCoreApplication::sendPostedEvents(); }); });
            });
            writeCounts(r.what, "failed keystroke and suggestions", 1);
        }
        box->clear();
        QCoreApplication::sendPostedEvents();
    }
}

// A control of a window by its object name.
template <class T> T* control(QWidget& window, const char* name) {
    return window.findChild<T*>(name);
}

void benchMainWindow(const fs::path& dir, const std::string& set, const Words& words,
                     std::vector<Line>& lines, std::vector<Steps>& scrolls) {
    RunState run(QString::fromStdString(dir.string()));
    MainWindow window(run);
    auto* localities = window.findChild<LocalityView*>();
    auto* box = control<SearchBox>(window, "Cerca");
    auto* grid = control<StringGrid>(window, "StringGrid1");
    // The program's own connection, made again for each of its turns.
    QObject::disconnect(box, &QLineEdit::textChanged, localities, nullptr);
    auto program = [box, localities] {
        return QObject::connect(box, &QLineEdit::textChanged, localities,
                                guarded([localities] { localities->onTextChanged(); }));
    };
    struct Mode {
        const char* name;
        const char* searchMode;
        const char* item;
        const std::vector<QString>& words;
    };
    for (const Mode& mode : {Mode{"locality", "localita", "perLocalit1", words.names},
                             Mode{"postal code", "cap", "perCAP1", words.caps},
                             Mode{"province", "pv", "perProvincia1", words.provinces}}) {
        auto connection = program();
        control<QAction>(window, mode.item)->trigger();
        QObject::disconnect(connection);
        Line& line = lines.emplace_back();
        line.what = set + ", " + mode.name;
        RowFill fill(grid, control<ScrollBar>(window, "ScrollBar1"), 3, 3);
        raceWithBaselines(box, typing(mode.words), line, program,
                          localityOrdering(dir, mode.searchMode), fill, LocalityView::kVisibleRows,
                          dir / (std::string(mode.searchMode) + ".sqlite"));

        Steps& r = scrolls.emplace_back();
        r.what = line.what;
        box->clear();
        refills(
            grid,
            [localities](ScrollBar::ScrollCode code, int& pos) { localities->scroll(code, pos); },
            r);
    }
}

void benchStreetWindow(const fs::path& dir, const std::string& set,
                       const std::vector<QString>& words, const std::vector<QString>& failing,
                       std::vector<Line>& lines, std::vector<Steps>& scrolls,
                       std::vector<Steps>& failed) {
    RunState run(QString::fromStdString(dir.string()));
    MainWindow main(run);
    StreetWindow window(run.folder, main.logicalDpiY(), run.streets, &main);
    // Shown once, as a user opens it, to fill its city list; hidden again so
    // that nothing is painted while the keystrokes are timed.
    window.show();
    window.hide();
    auto* cities = control<QComboBox>(window, "ComboBox1");
    const int roma = cities->findText("Roma");
    cities->setCurrentIndex(roma);
    emit cities->activated(roma);
    auto* box = control<SearchBox>(window, "CercaZona");
    auto* grid = control<StringGrid>(window, "StringGrid2");
    auto* streets = window.findChild<StreetView*>();
    QObject::disconnect(box, &QLineEdit::textChanged, streets, nullptr);
    Line& line = lines.emplace_back();
    line.what = set + ", street window";
    RowFill fill(grid, control<ScrollBar>(window, "ScrollBar2"), 2, 4);
    auto program = [box, streets] {
        return QObject::connect(box, &QLineEdit::textChanged, streets,
                                guarded([streets] { streets->onTextChanged(); }));
    };
    raceWithBaselines(box, typing(words), line, program, streetOrdering(dir, "roma"), fill,
                      StreetView::kVisibleRows, dir / "roma.sqlite");
    auto connection = program();
    failedKeystrokes(box, line.what, failing, failed);
    QObject::disconnect(connection);

    Steps& r = scrolls.emplace_back();
    r.what = line.what;
    refills(
        grid, [streets](ScrollBar::ScrollCode code, int& pos) { streets->scroll(code, pos); }, r);
}

// The first keystroke in a main window just started on dir.
void firstKeystroke(const fs::path& dir, const std::string& set, const QString& text,
                    std::vector<Steps>& firsts) {
    Steps& r = firsts.emplace_back();
    r.what = set;
    for (int i = 0; i < startUps(); ++i) {
        RunState run(QString::fromStdString(dir.string()));
        MainWindow window(run);
        auto* box = control<SearchBox>(window, "Cerca");
        r.first.add(static_cast<std::size_t>(i), [&] { box->setText(text); });
    }
}

// Failed keystrokes in the main window's locality mode, in which it starts.
void benchFailedLocalities(const fs::path& dir, const std::string& set,
                           const std::vector<QString>& failing, std::vector<Steps>& failed) {
    RunState run(QString::fromStdString(dir.string()));
    MainWindow window(run);
    failedKeystrokes(control<SearchBox>(window, "Cerca"), set + ", locality", failing, failed);
}

void printLines(const std::vector<Line>& lines) {
    std::printf("\nKeystrokes in microseconds: the median of every keystroke, and the worst "
                "keystroke (each taken at its median over %d rounds; max: the slowest single "
                "time). Ratios: the program's median over the other's.\n\n",
                rounds());
    std::printf("%-26s %17s %17s %17s %17s %9s %9s %9s %9s\n", "", "program", "floor",
                "SQLite memory", "SQLite disk", "program", "÷floor", "÷SQLite", "÷SQLite");
    std::printf("%-26s %17s %17s %17s %17s %9s %9s %9s %9s\n", "", "median   worst",
                "median   worst", "median   worst", "median   worst", "max", "", "memory", "disk");
    for (const Line& l : lines) {
        double p = l.program.median();
        std::printf(
            "%-26s %8.1f %8.1f %8.1f %8.1f %8.1f %8.1f %8.1f %8.1f %9.1f %9.2f %9.2f %9.2f\n",
            l.what.c_str(), p, l.program.worst(), l.floor.median(), l.floor.worst(),
            l.sqliteMemory.median(), l.sqliteMemory.worst(), l.sqliteDisk.median(),
            l.sqliteDisk.worst(), l.program.max(), p / l.floor.median(),
            p / l.sqliteMemory.median(), p / l.sqliteDisk.median());
    }
}

// The aims: a keystroke no slower than the same keystroke on SQLite in
// memory and at most 1.5 times the floor, on every line; at the format's
// limit, no keystroke of the sequence above 500 us; a failed keystroke with
// its suggestions under 500 us at the 99th percentile.
void printAims(const std::vector<Line>& lines, const std::vector<Steps>& failed) {
    auto met = [](bool yes) { return yes ? "yes" : "no"; };
    std::printf("\nAims (medians)\n");
    for (const Line& l : lines) {
        const double p = l.program.median();
        std::printf("  %-26s %6.1f us <= SQLite memory %6.1f us: %-3s  <= 1.5 x floor %6.1f us: "
                    "%-3s",
                    l.what.c_str(), p, l.sqliteMemory.median(), met(p <= l.sqliteMemory.median()),
                    1.5 * l.floor.median(), met(p <= 1.5 * l.floor.median()));
        if (l.what.starts_with("limit"))
            std::printf("  worst %6.1f us < 500 us: %s", l.program.worst(),
                        met(l.program.worst() < 500));
        std::printf("\n");
    }
    for (const Steps& r : failed)
        std::printf("  %-40s failed keystroke and suggestions p99 %7.1f us < 500 us: %s\n",
                    r.what.c_str(), r.both.p99(), met(r.both.p99() < 500));
}

void printTimings(const char* title, const std::vector<Steps>& rows, const char* first,
                  const char* second) {
    std::printf("\n%s (microseconds)\n", title);
    for (const Steps& r : rows) {
        std::printf("  %-26s %s median %7.1f max %8.1f", r.what.c_str(), first, r.first.median(),
                    r.first.max());
        if (second)
            std::printf("   %s median %7.1f max %8.1f", second, r.second.median(), r.second.max());
        std::printf("\n");
    }
}

// A failed keystroke, the suggestions it sets off, and both together.
void printFailed(const std::vector<Steps>& rows) {
    std::printf("\nKeystrokes that leave the search failing, then their suggestions "
                "(microseconds, median and 99th percentile)\n");
    std::printf("  %-40s %17s %17s %17s\n", "", "keystroke", "suggestions", "both");
    for (const Steps& r : rows)
        std::printf("  %-40s %8.1f %8.1f %8.1f %8.1f %8.1f %8.1f\n", r.what.c_str(),
                    r.first.median(), r.first.p99(), r.second.median(), r.second.p99(),
                    r.both.median(), r.both.p99());
}

} // namespace

int main(int argc, char** argv) {
    underCallgrind = argc > 1 && std::string(argv[1]) == "--callgrind";
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    setMessageHandler([](const QString&, const QString& text, MessageIcon) {
        std::fprintf(stderr, "message: %s\n", text.toUtf8().constData());
    });
    fs::path root = fs::temp_directory_path() / ("lumetra-bench-" + std::to_string(::getpid()));
    fs::create_directories(root);
    std::printf("SQLite: %s\n", SqliteSearch::query());

    buildFolder(LUMETRA_SOURCE_DIR "/data", root / "bundled-comuni");
    writeBundledSources(root / "bundled-source", root / "bundled-comuni");
    buildFolder(root / "bundled-source", root / "bundled");
    writeLimitSources(root / "limit-source");
    buildFolder(root / "limit-source", root / "limit");

    std::vector<Line> lines;
    std::vector<Steps> scrolls, firsts, failed;
    firstKeystroke(root / "bundled", "bundled", "R", firsts);
    firstKeystroke(root / "limit", "limit", "A", firsts);
    // The whole run scanned by the first search (a text pasted at once).
    firstKeystroke(root / "limit", "limit, AAAZ pasted", "AAAZ", firsts);
    benchMainWindow(root / "bundled", "bundled",
                    {{"ROMA", "MILANO", "SAN GIOVANNI IN PERSICETO", "ZUGLIO", "QWERTY", "CASTEL"},
                     {"00100", "20121", "39100", "98100", "99999"},
                     {"MI", "RM", "BZ", "X"}},
                    lines, scrolls);
    benchMainWindow(root / "limit", "limit",
                    {{"AAA00001", "AAA16383", "AAA32766", "AAAZ", "AAB", "B"},
                     {"00199", "00150", "00100", "00200"},
                     {"MI", "M", "X"}},
                    lines, scrolls);
    benchStreetWindow(root / "bundled", "bundled",
                      {"VIA ROMA", "VIA MILANO", "VIA SAN GIOVANNI IN PERSICETO", "VIA ZUGLIO",
                       "QWERTY", "VIA CASTEL"},
                      {"VIA REGGIO EMILIA", "VIA CITTA DI CASTELLO", "XYZW", "S"}, lines, scrolls,
                      failed);
    benchStreetWindow(root / "limit", "limit",
                      {"VIA 00001", "VIA 16383", "VIA 32766", "VIA X", "VIALE", "XYZW"},
                      {"VIA X", "VIA 0000X", "XYZW", "S"}, lines, scrolls, failed);
    benchFailedLocalities(root / "bundled", "bundled",
                          {"REGGIO EMILIA", "CITTA DI CASTELLO", "S. GIOVANNI", "QWERTY"}, failed);
    benchFailedLocalities(root / "limit", "limit", {"AAAZ", "AAA0000X", "AAB", "B"}, failed);

    printLines(lines);
    printAims(lines, failed);
    printTimings("First keystroke after start-up, locality mode", firsts, "keystroke", nullptr);
    printTimings("Refills on the last row", scrolls, "line down", "page down");
    printFailed(failed);
    fs::remove_all(root);
    return 0;
}
