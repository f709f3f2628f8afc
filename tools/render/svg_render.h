#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

namespace lumetra::render {

// How large a picture is drawn: a size in pixels, or the SVG's own size
// (its width and height, else its view box) times a scale, as for the 1x and
// 2x copies of a window's picture.
struct RenderSize {
    QSize pixels;       // used when valid
    double scale = 1.0; // otherwise
};

// "WIDTHxHEIGHT", two positive whole numbers; nothing for any other text.
std::optional<QSize> parsePixelSize(const QString& text);
// A positive number; nothing for any other text.
std::optional<double> parseScale(const QString& text);

// The SVG file drawn on a transparent image of the given size, keeping its
// proportions and centred. Throws std::runtime_error when the file cannot be
// read as SVG or the size comes to nothing.
QImage renderSvg(const QString& svgFile, const RenderSize& size);

// Writes image as PNG to file in one step: file is either replaced whole or
// left as it was. Throws std::runtime_error on failure.
void savePng(const QImage& image, const QString& file);

} // namespace lumetra::render
