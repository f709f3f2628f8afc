// The windows under other desktops' themes: the program's own colours on a
// light desktop, the desktop's palette on a dark or high-contrast one, where
// every text stands out from its background by a contrast of 4.5:1 at least
// (measured on the controls' pictures), a failed search shown by its border
// as well as its colour, and no caption or field that cuts its text under
// the Fusion, Windows or Adwaita styles. The styles come from the
// environment (QT_STYLE_OVERRIDE); a style that is not installed is skipped.
#include "support/drive.h"
#include "support/program_dir.h"
#include "toolkit/colour_scheme.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace lumetra::test {
namespace {

// How a text stands out in a picture of its control: the background is the
// commonest colour inside the control's edge (inset pixels wide), the text
// the pixel that differs most from it; inked counts the pixels that differ
// enough to be seen at all.
struct Legibility {
    double contrast = 1;
    int inked = 0;
};

Legibility legibility(const QImage& picture, const QRect& area) {
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[picture.pixel(x, y)];
    QRgb background = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    Legibility l;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double contrast = contrastRatio(QColor(it.key()), QColor(background));
        l.contrast = std::max(l.contrast, contrast);
        if (contrast >= 2)
            l.inked += it.value();
    }
    return l;
}

class Themes : public ::testing::Test {
protected:
    // The driver's run on the style; empty when the style is not there.
    std::optional<DriveRun> runIn(const char* style, const QString& script) const {
        const DriveRun run = drive(dir.path(), script + "\nstate",
                                   {QStringLiteral("QT_STYLE_OVERRIDE=%1").arg(style)});
        if (run.state()["style"].toString().compare(QLatin1String(style), Qt::CaseInsensitive))
            return std::nullopt;
        return run;
    }

    ProgramDir dir{sampleLocalities(), sampleProvinces(), {{"roma", numberedStreets(20)}}};
    QTemporaryDir pictures;
};

// The controls with texts of each window, and how to show them all.
struct WindowTexts {
    const char* name;
    const char* script;
    std::vector<const char*> controls;
    const char* grid = nullptr; // whose rows are each read on their own
};

const WindowTexts kWindows[] = {
    {"MainWindow",
     "type roma\nkey Return\nhover Cerca",
     {"Label2", "Cerca", "Panel3", "Panel4", "Panel5", "Label1", "Edit1", "CapHint"},
     "StringGrid1"},
    {"FailedSearch", "type roma x", {"Cerca"}},
    {"StreetWindow",
     "menu Stradari1\ncity 20\ntype via\nkey Return\nhover CercaZona",
     {"Label2", "ComboBox1", "LCapGen", "ECapGen", "Label1", "CercaZona", "BitBtn1", "Panel4",
      "Panel5", "Label3", "Edit1", "ZoneHint"},
     "StringGrid2"},
    {"LocalitySheet",
     "type roma\nkey Return\nkey Return",
     {"LLoc", "ELoc", "LPv", "EPv", "EPro", "LCap", "ECap", "LNot", "ENot", "OKButton", "Stampa"}},
    {"StreetSheet",
     "menu Stradari1\ncity 20\nkey Return\nkey Return",
     {"LCitZon", "ECitZon", "Label2", "EViaZon", "ELocZon", "Label1", "ECapZon", "LCivZon",
      "ECivZon", "OKButton", "Stampa"}},
    {"InfoBox",
     "menu InformazionesuLumetra1\nhover BitBtn1",
     {"Label1", "Label4", "Label5", "BitBtn1", "InfoHint"}},
    {"Credits",
     "menu InformazionesuLumetra1\nclick Panel4\ntick Timer2 70\ntick Timer1 60",
     {"PaintBox1"}},
};

// On a dark desktop every text is drawn in the desktop's palette, 4.5 times
// as light or as dark as what lies under it: each caption, field, button,
// heading, hint line and the credits, and each row of a grid, the current
// one highlighted.
TEST_F(Themes, EveryTextIsReadableOnADarkDesktop) {
    for (const WindowTexts& w : kWindows) {
        SCOPED_TRACE(w.name);
        QString script = w.script;
        std::vector<QString> names(w.controls.begin(), w.controls.end());
        if (w.grid)
            names.push_back(w.grid);
        for (const QString& name : names)
            script += "\nsnapshot " + name + " " + pictures.filePath(name + ".png");
        const auto run = runIn("Adwaita-Dark", script);
        if (!run)
            GTEST_SKIP() << "no Adwaita-Dark style";
        const QJsonObject state = run->state();
        ASSERT_EQ(state["colourScheme"], "desktop");
        for (const QString& name : names) {
            SCOPED_TRACE(name.toStdString());
            const QImage picture(pictures.filePath(name + ".png"));
            ASSERT_FALSE(picture.isNull());
            std::vector<QRect> areas{picture.rect().adjusted(3, 3, -3, -3)};
            if (name == w.grid) {
                const QJsonObject grid =
                    (state.contains("Zone") ? state["Zone"].toObject() : state)[name].toObject();
                const int step = grid["rowHeight"].toInt() + 1;
                areas.clear();
                for (int row = 0; row < grid["rowCount"].toInt(); ++row)
                    areas.push_back(QRect(0, row * step, picture.width(), step - 1));
            }
            for (const QRect& area : areas) {
                const Legibility l = legibility(picture, area);
                EXPECT_GT(l.inked, 5) << "no text in " << area.y();
                EXPECT_GE(l.contrast, 4.5) << "at " << area.y();
            }
        }
    }
}

// The program's own colours stay on a light desktop; a dark or a
// high-contrast one gets its own palette, as the grid's background shows.
TEST_F(Themes, TheProgramsColoursStayOnALightDesktopOnly) {
    const struct {
        const char* style;
        const char* scheme;
        bool aqua;
    } cases[] = {
        {"Fusion", "program", true},
        {"Adwaita", "program", true},
        {"Adwaita-Dark", "desktop", false},
        {"Adwaita-HighContrast", "desktop", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        const QString file = pictures.filePath(QString("%1.png").arg(c.style));
        const auto run = runIn(c.style, "type roma\nsnapshot StringGrid1 " + file);
        if (!run) {
            std::cout << "skipped: no style " << c.style << "\n";
            continue;
        }
        EXPECT_EQ(run->state()["colourScheme"], c.scheme);
        const QImage grid(file);
        ASSERT_FALSE(grid.isNull());
        // Below the rows' texts, inside the last row.
        EXPECT_EQ(grid.pixelColor(grid.width() - 3, grid.height() - 3) == QColor(0, 255, 255),
                  c.aqua);
    }
}

// A failed search draws a border inside the box in the colour of its text:
// red in the program's colours, the palette's text colour on a dark desktop,
// where it stands out from the box; none while the search succeeds.
TEST_F(Themes, AFailedSearchShowsByItsBorder) {
    for (const char* style : {"Fusion", "Adwaita-Dark"}) {
        SCOPED_TRACE(style);
        const QString failed = pictures.filePath("failed.png");
        const QString found = pictures.filePath("found.png");
        const auto run =
            runIn(style, "type roma x\nsnapshot Cerca " + failed +
                             "\nkey Backspace\nkey Backspace\nsnapshot Cerca " + found);
        if (!run) {
            std::cout << "skipped: no style " << style << "\n";
            continue;
        }
        const QImage border(failed);
        const QImage none(found);
        ASSERT_FALSE(border.isNull());
        ASSERT_FALSE(none.isNull());
        const QColor inside = border.pixelColor(1, border.height() / 2);
        const QColor middle = border.pixelColor(border.width() - 6, border.height() / 2);
        if (run->state()["colourScheme"] == "program")
            EXPECT_EQ(inside, QColor(255, 0, 0)) << "the design's red";
        else
            EXPECT_GE(contrastRatio(inside, middle), 4.5);
        EXPECT_NE(none.pixelColor(1, none.height() / 2), inside);
    }
}

// Under each style no caption and no field cuts its text, "VEDI NOTE" in the
// locality sheet included, which widens its field by a few pixels at most.
TEST_F(Themes, NoTextIsCutUnderTheCommonStyles) {
    for (const char* style : {"Fusion", "Windows", "Adwaita"}) {
        for (const WindowTexts& w : kWindows) {
            SCOPED_TRACE(std::string(style) + " " + w.name);
            const auto run = runIn(style, w.script);
            if (!run) {
                std::cout << "skipped: no style " << style << "\n";
                break;
            }
            const QJsonObject state = run->state();
            // A style's own margins give way before the field does: "VEDI
            // NOTE" takes a few pixels beyond the design's 65 at most.
            if (state.contains("sheet")) {
                EXPECT_LE(state["sheet"].toObject()["ECap"].toObject()["width"].toInt(), 65 + 4);
            }
            const QJsonObject layouts = state["layout"].toObject();
            for (const QString& window : layouts.keys()) {
                for (const auto& entry : layouts[window].toArray()) {
                    EXPECT_FALSE(entry.toObject()["cut"].toBool())
                        << window.toStdString() << " "
                        << entry.toObject()["name"].toString().toStdString();
                }
            }
        }
    }
}

} // namespace
} // namespace lumetra::test
