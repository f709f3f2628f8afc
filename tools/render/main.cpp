// lumetra-render: draws an SVG file into a PNG file of a given size, for the
// pictures the build makes (the program's icons in every size).
#include "render/svg_render.h"

#include <QCommandLineParser>
#include <QGuiApplication>

#include <cstdio>
#include <stdexcept>

namespace {

constexpr const char* Usage =
    "usage: lumetra-render --size WIDTHxHEIGHT SVG PNG\n"
    "       lumetra-render --scale FACTOR SVG PNG   (the SVG's own size times FACTOR)\n";

int usageError() {
    std::fputs(Usage, stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // A build step: never a window, whatever display there is. The
    // application object gives the text of the pictures its fonts.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QCommandLineParser parser;
    const QCommandLineOption sizeOption("size", "", "WIDTHxHEIGHT");
    const QCommandLineOption scaleOption("scale", "", "FACTOR");
    parser.addOption(sizeOption);
    parser.addOption(scaleOption);
    if (!parser.parse(QCoreApplication::arguments()) || parser.positionalArguments().size() != 2 ||
        parser.isSet(sizeOption) == parser.isSet(scaleOption))
        return usageError();

    lumetra::render::RenderSize size;
    if (parser.isSet(sizeOption)) {
        const auto pixels = lumetra::render::parsePixelSize(parser.value(sizeOption));
        if (!pixels)
            return usageError();
        size.pixels = *pixels;
    } else {
        const auto scale = lumetra::render::parseScale(parser.value(scaleOption));
        if (!scale)
            return usageError();
        size.scale = *scale;
    }

    const QStringList files = parser.positionalArguments();
    try {
        lumetra::render::savePng(lumetra::render::renderSvg(files[0], size), files[1]);
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "lumetra-render: %s\n", error.what());
        return 1;
    }
    return 0;
}
