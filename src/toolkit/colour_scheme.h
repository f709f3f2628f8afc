#pragma once

#include <QString>

class QColor;
class QPalette;

namespace lumetra {

// Whose colours the windows are drawn in. The program's own (silver panels,
// aqua fields and grids, navy, blue and red texts) are made for a light
// desktop; on a dark or high-contrast desktop every text is drawn in the
// desktop's palette instead, on a background of the same palette, and the
// program's colours are not used.
enum class ColourScheme { Program, Desktop };

// The scheme for a desktop's palette and the name of its theme (the widget
// style's or the GTK theme's): the desktop's when its window colour is dark
// (lightness below one half), when the window and its text are pure white and
// black (a high-contrast palette), or when the theme's name says it is a
// high-contrast one.
ColourScheme colourSchemeFor(const QPalette& palette, const QString& themeName);

// The scheme the windows are drawn in; the program's until the application
// chooses.
ColourScheme colourScheme();
void setColourScheme(ColourScheme scheme);
inline bool followsDesktopColours() {
    return colourScheme() == ColourScheme::Desktop;
}

// The contrast ratio of two colours as the Web Content Accessibility
// Guidelines define it: 1 to 21, the lighter colour's relative luminance
// plus 0.05 over the darker one's.
double contrastRatio(const QColor& a, const QColor& b);

} // namespace lumetra
