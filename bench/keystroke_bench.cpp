// Times what one keystroke costs in the search windows: a search (both
// stages and both fills) in each mode of the main window and in the street
// window, and a refill at the edge of the result window (line down and page
// down on the last row), over the bundled data and over data sets at the
// record files' limit of 32,767 records with runs as long as the limit allows.
// Prints the median and the worst case of each.
#include "app/capc_state.h"
#include "app/info_state.h"
#include "app/tcapf.h"
#include "data/builder.h"
#include "data/csv_writer.h"
#include "streets/tzone.h"
#include "streets/zonec_state.h"
#include "toolkit/application.h"
#include "toolkit/messages.h"
#include "toolkit/string_grid.h"

#include <QComboBox>
#include <QLineEdit>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace lumetra;

namespace {

constexpr int kLimit = 32767;

struct Timing {
    std::vector<double> micros;
    void add(const std::function<void()>& step) {
        auto start = std::chrono::steady_clock::now();
        step();
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
    }
    void print(const char* what) {
        std::sort(micros.begin(), micros.end());
        std::printf("%-48s %7zu steps  median %8.1f us  worst %8.1f us\n", what, micros.size(),
                    micros[micros.size() / 2], micros.back());
    }
};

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
    for (int i = 0; i < kLimit; ++i) {
        std::snprintf(name, sizeof name, "AAA%05d", i);
        std::snprintf(cap, sizeof cap, "001%02d", i % 100);
        localita.push_back({name, "MI", "", cap, "", "", ""});
        std::snprintf(name, sizeof name, "VIA %05d", i);
        streets.push_back({name, "VIA", "RM", cap, "ROMA", i % 2 ? "" : "DA 1 A 99"});
    }
    fs::create_directories(source / "zone");
    data::writeCsv(source / "localita.csv", {"Loc", "Pv", "Rec", "Cap", "Bil", "Note", "Caps"},
                   localita);
    data::writeCsv(source / "province.csv", {"Pv", "Nome"}, {{"MI", "Milano"}});
    data::writeCsv(source / "zone" / "roma.csv", {"Via", "Denom", "Pv", "Cap", "Uff", "Civici"},
                   streets);
}

void benchMainWindow(const fs::path& dir, const char* set, const std::vector<QString>& names,
                     const std::vector<QString>& caps, const std::vector<QString>& provinces) {
    CapcState state(QString::fromStdString(dir.string()));
    ZonecState zone;
    InfoState info;
    TCapF window(state, zone, info);
    struct Mode {
        const char* name;
        QAction* item;
        std::vector<QString> texts;
    };
    for (const Mode& mode : {Mode{"locality", window.perLocalit1, typing(names)},
                             Mode{"postal code", window.perCAP1, typing(caps)},
                             Mode{"province", window.perProvincia1, typing(provinces)}}) {
        mode.item->trigger();
        Timing search;
        for (int round = 0; round < 5; ++round)
            for (const QString& text : mode.texts)
                search.add([&] { window.Cerca->setText(text); });
        search.print((std::string(set) + ", " + mode.name + ": keystroke").c_str());

        Timing lineDown, pageDown;
        window.Cerca->clear();
        for (int step = 0; step < 2000; ++step) {
            int pos = 0;
            window.StringGrid1->setRow(window.StringGrid1->rowCount() - 1);
            (step % 2 ? pageDown : lineDown).add([&] {
                window.ScrollBar1Scroll(step % 2 ? ScrollBar::PageDown : ScrollBar::LineDown, pos);
            });
        }
        lineDown.print((std::string(set) + ", " + mode.name + ": line down at the edge").c_str());
        pageDown.print((std::string(set) + ", " + mode.name + ": page down at the edge").c_str());
    }
}

void benchStreetWindow(const fs::path& dir) {
    CapcState state(QString::fromStdString(dir.string()));
    ZonecState zone;
    InfoState info;
    TCapF main(state, zone, info);
    TZone window(state.ExeDir, state.ScreenPPI, zone, &main);
    window.FormShow();
    window.ComboBox1->setCurrentIndex(20); // Roma
    window.ComboBox1Change();
    std::vector<QString> words{"VIA 00001", "VIA 16383", "VIA 32766", "VIA X", "VIALE", "XYZW"};
    Timing search;
    for (int round = 0; round < 20; ++round)
        for (const QString& text : typing(words))
            search.add([&] { window.CercaZona->setText(text); });
    search.print("limit, street: keystroke");

    Timing lineDown, pageDown;
    for (int step = 0; step < 2000; ++step) {
        int pos = 0;
        window.StringGrid2->setRow(window.StringGrid2->rowCount() - 1);
        (step % 2 ? pageDown : lineDown).add([&] {
            window.ScrollBar2Scroll(step % 2 ? ScrollBar::PageDown : ScrollBar::LineDown, pos);
        });
    }
    lineDown.print("limit, street: line down at the edge");
    pageDown.print("limit, street: page down at the edge");
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    setMessageHandler([](const QString&, const QString& text, MessageIcon) {
        std::fprintf(stderr, "message: %s\n", text.toUtf8().constData());
    });
    fs::path root = fs::temp_directory_path() / ("lumetra-bench-" + std::to_string(::getpid()));
    fs::create_directories(root);

    buildFolder(LUMETRA_SOURCE_DIR "/data", root / "bundled");
    benchMainWindow(root / "bundled", "bundled",
                    {"ROMA", "MILANO", "SAN GIOVANNI IN PERSICETO", "ZUGLIO", "QWERTY", "CASTEL"},
                    {"00100", "20121", "39100", "98100", "99999"}, {"MI", "RM", "BZ", "X"});

    writeLimitSources(root / "limit-source");
    buildFolder(root / "limit-source", root / "limit");
    benchMainWindow(root / "limit", "limit",
                    {"AAA00001", "AAA16383", "AAA32766", "AAAZ", "AAB", "B"},
                    {"00199", "00150", "00100", "00200"}, {"MI", "M", "X"});
    benchStreetWindow(root / "limit");

    fs::remove_all(root);
    return 0;
}
