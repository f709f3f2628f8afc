/*
 * Parses the size options of the render tool and draws an SVG file onto a transparent image of
 * that size. It then writes the image as PNG through a save file, so the target is either replaced
 * whole or left as it was.
 */
#include "render/svg_render.h"

#include <QPainter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSvgRenderer>

#include <cmath>
#include <stdexcept>

namespace lumetra::render {

std::optional<QSize> parsePixelSize(const QString& text) {
    // At most five digits per side keeps toInt far from overflow; "0x10" matches here but is
    // rejected below as empty.
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{1,5})x([0-9]{1,5})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QSize size(match.captured(1).toInt(), match.captured(2).toInt());
    if (size.isEmpty())
        return std::nullopt;
    return size;
}

std::optional<double> parseScale(const QString& text) {
    bool ok = false;
    const double scale = text.toDouble(&ok);
    // Rejects text that is not a number, NaN, infinity, zero and negatives.
    if (!ok || !std::isfinite(scale) || scale <= 0)
        return std::nullopt;
    return scale;
}

QImage renderSvg(const QString& svgFile, const RenderSize& size) {
    QSvgRenderer renderer(svgFile);
    if (!renderer.isValid())
        throw std::runtime_error(svgFile.toStdString() + ": not a readable SVG file");
    QSize pixels = size.pixels;
    // A default QSize is invalid, so the scale applies only when no pixel size was set: a 32x32
    // SVG at scale 1.5 gives 48x48.
    if (!pixels.isValid()) {
        const QSize own = renderer.defaultSize();
        pixels = QSize(static_cast<int>(std::lround(own.width() * size.scale)),
                       static_cast<int>(std::lround(own.height() * size.scale)));
    }
    // Rounding can reach zero: a 2x2 SVG at scale 0.2 rounds to 0x0 and throws.
    if (pixels.isEmpty())
        throw std::runtime_error(svgFile.toStdString() + ": the picture would have no pixels");
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; the fill makes whatever the SVG leaves undrawn
    // transparent.
    image.fill(Qt::transparent);
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    return image;
}

void savePng(const QImage& image, const QString& file) {
    QSaveFile out(file);
    // commit runs only after a complete save; on any failure the temporary file is discarded and
    // the existing file stays untouched.
    if (!out.open(QIODevice::WriteOnly) || !image.save(&out, "PNG") || !out.commit())
        throw std::runtime_error(file.toStdString() + ": cannot write the PNG file");
}

} // namespace lumetra::render
