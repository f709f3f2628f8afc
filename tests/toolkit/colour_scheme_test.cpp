// Whose colours the windows take, decided from the desktop's palette and
// theme name, and the contrast of two colours as the accessibility
// guidelines measure it.
#include "toolkit/colour_scheme.h"

#include <QColor>
#include <QPalette>

#include <gtest/gtest.h>

namespace {

using lumetra::ColourScheme;

TEST(ColourScheme, TheDesktopsWhenItsPaletteIsDarkOrOfHighContrast) {
    const struct {
        const char* name;
        QColor window;
        QColor text;
        const char* theme;
        ColourScheme expected;
    } cases[] = {
        {"LightGrey", QColor(0xef, 0xef, 0xef), Qt::black, "fusion ", ColourScheme::Program},
        {"LightWarm", QColor(0xf6, 0xf5, 0xf4), QColor(0x2e, 0x34, 0x36), "adwaita ",
         ColourScheme::Program},
        {"Dark", QColor(0x35, 0x35, 0x35), Qt::white, "fusion ", ColourScheme::Desktop},
        {"DarkButNotBlack", QColor(0x60, 0x60, 0x60), QColor(0xee, 0xee, 0xee), "",
         ColourScheme::Desktop},
        {"WhiteOnBlack", Qt::black, Qt::white, "", ColourScheme::Desktop},
        {"BlackOnWhite", Qt::white, Qt::black, "", ColourScheme::Desktop},
        {"WhiteOnWhite", Qt::white, Qt::white, "", ColourScheme::Program},
        {"HighContrastStyle", QColor(0xf6, 0xf5, 0xf4), Qt::black, "adwaita-highcontrast ",
         ColourScheme::Desktop},
        {"HighContrastGtkTheme", QColor(0xf6, 0xf5, 0xf4), Qt::black, "fusion HighContrast",
         ColourScheme::Desktop},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QPalette palette;
        palette.setColor(QPalette::Window, c.window);
        palette.setColor(QPalette::WindowText, c.text);
        EXPECT_EQ(lumetra::colourSchemeFor(palette, QString::fromLatin1(c.theme)), c.expected);
    }
}

TEST(ColourScheme, ContrastIsTheGuidelinesRatio) {
    EXPECT_DOUBLE_EQ(lumetra::contrastRatio(Qt::black, Qt::white), 21.0);
    EXPECT_DOUBLE_EQ(lumetra::contrastRatio(Qt::white, Qt::black), 21.0);
    EXPECT_DOUBLE_EQ(lumetra::contrastRatio(QColor(0x77, 0x77, 0x77), QColor(0x77, 0x77, 0x77)),
                     1.0);
    // Known values: #767676 on white is the lightest grey of 4.5:1; red on
    // silver, the design's notes, is far below it: (0.527 + 0.05) / (0.2126
    // + 0.05).
    EXPECT_NEAR(lumetra::contrastRatio(QColor(0x76, 0x76, 0x76), Qt::white), 4.54, 0.01);
    EXPECT_NEAR(lumetra::contrastRatio(QColor(255, 0, 0), QColor(192, 192, 192)), 2.20, 0.01);
}

} // namespace
