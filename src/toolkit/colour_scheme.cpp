/*
 * Decides whose colours the program draws in, keeps that choice in one process-wide value, and
 * measures the contrast of two colours from their relative luminance.
 */
#include "toolkit/colour_scheme.h"

#include <QColor>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace lumetra {
namespace {

ColourScheme& chosenScheme() {
    static ColourScheme scheme = ColourScheme::Program;
    return scheme;
}

double relativeLuminance(const QColor& colour) {
    auto channel = [](double c) {
        // Each channel, 0 to 1, is made linear before it is weighted: 0.5 becomes about 0.214.
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) +
           0.0722 * channel(rgb.blueF());
}

bool isPureBlackOrWhite(const QColor& colour) {
    // Alpha is masked off, so only the red, green and blue bytes decide.
    const QRgb rgb = colour.rgb() & RGB_MASK;
    return rgb == 0x000000 || rgb == 0xffffff;
}

} // namespace

ColourScheme colourSchemeFor(const QPalette& palette, const QString& themeName) {
    const QColor window = palette.color(QPalette::Active, QPalette::Window);
    const QColor text = palette.color(QPalette::Active, QPalette::WindowText);
    // A window colour of #303030 has a lightness of about 0.19 and counts as dark.
    const bool dark = window.toHsl().lightnessF() < 0.5;
    const bool highContrast =
        (isPureBlackOrWhite(window) && isPureBlackOrWhite(text) && window != text) ||
        themeName.contains(QLatin1String("highcontrast"), Qt::CaseInsensitive) ||
        themeName.contains(QLatin1String("high contrast"), Qt::CaseInsensitive);
    return dark || highContrast ? ColourScheme::Desktop : ColourScheme::Program;
}

ColourScheme colourScheme() {
    return chosenScheme();
}

void setColourScheme(ColourScheme scheme) {
    chosenScheme() = scheme;
}

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // White against black gives (1 + 0.05) / (0 + 0.05) = 21; two equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace lumetra
