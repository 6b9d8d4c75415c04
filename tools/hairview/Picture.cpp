/*
 * Draws strands into one image by one of three routes, tried in order: through a given camera,
 * from one named view, or as a two by two sheet of views with labels, dividing lines and a
 * caption. The two view routes fit their cameras to the strands' bounds, and every route hands its
 * drawing to drawStrands. One DrawingMemory is passed along to each drawing of a picture.
 */
#include "Picture.h"

#include <algorithm>
#include <cstdio>

#include "BitmapFont.h"
#include "StrandRasterizer.h"

namespace hairview {

namespace {

// Text that stands out from the background: dark on a light one, light on a dark one.
Color captionColor(Color background) {
    // The weights are those of linear sRGB primaries, so the background must be linear too. The
    // threshold of 0.2 is a grey that sRGB shows at about 48 percent.
    const float luminance = 0.2126f * background.r + 0.7152f * background.g + 0.0722f * background.b;
    return luminance > 0.2f ? Color{0.02f, 0.02f, 0.02f} : Color{0.85f, 0.85f, 0.85f};
}

std::string boundsText(const Bounds& bounds) {
    char text[256];
    std::snprintf(text, sizeof text, "x %.4g .. %.4g  y %.4g .. %.4g  z %.4g .. %.4g", bounds.min[0], bounds.max[0],
                  bounds.min[1], bounds.max[1], bounds.min[2], bounds.max[2]);
    return text;
}

std::string countsText(const StrandSet& strands) {
    return std::to_string(strands.strandCount()) + " strands, " + std::to_string(strands.pointCount()) + " points";
}

Image drawView(const StrandSet& strands, const Bounds& bounds, View view, int width, int height,
               const PictureSettings& settings, DrawingMemory& memory) {
    Image image(width, height, settings.background);
    drawStrands(strands, ViewCamera(view, bounds, width, height, settings.up), image, settings.threads, memory);
    return image;
}

}  // namespace

Image drawPicture(const StrandSet& strands, const PictureSettings& settings) {
    DrawingMemory memory;
    // A given camera needs no bounds, so this route returns before they are worked out.
    if (settings.camera) {
        Image image(settings.width, settings.height, settings.background);
        drawStrands(strands, *settings.camera, image, settings.threads, memory);
        return image;
    }
    const Bounds bounds = boundsOf(strands);
    if (settings.view)
        return drawView(strands, bounds, *settings.view, settings.width, settings.height, settings, memory);

    const int scale = std::min(settings.width, settings.height) >= 800 ? 2 : 1;
    const int lineHeight = kGlyphCellHeight * scale;
    const int margin = 2 * scale;
    const std::string lines[] = {settings.title, countsText(strands), boundsText(bounds)};
    // The caption takes a strip along the bottom when the picture has room for it.
    const int strip = 3 * lineHeight + 2 * margin;
    const bool captioned = settings.height >= 2 * strip + 32;
    const int cellWidth = std::max(1, settings.width / 2);
    const int cellHeight = std::max(1, (settings.height - (captioned ? strip : 0)) / 2);

    Image sheet(settings.width, settings.height, settings.background);
    const Color ink = captionColor(settings.background);
    const View views[] = {View::Front, View::Side, View::Top, View::Perspective};
    for (int v = 0; v < 4; ++v) {
        const int x = (v % 2) * cellWidth, y = (v / 2) * cellHeight;
        // The right column and the bottom row take the odd pixel left over.
        const int w = v % 2 ? settings.width - cellWidth : cellWidth;
        const int h = v / 2 ? settings.height - (captioned ? strip : 0) - cellHeight : cellHeight;
        // In a picture one pixel wide the left column is held at one pixel and nothing remains for
        // the right, so its cells are left out.
        if (w <= 0 || h <= 0) continue;
        Image cell = drawView(strands, bounds, views[v], w, h, settings, memory);
        drawText(cell, margin, margin, viewName(views[v]), scale, ink);
        sheet.place(cell, x, y);
    }
    // Hairlines between the views.
    const Color line{ink.r * 0.5f + settings.background.r * 0.5f, ink.g * 0.5f + settings.background.g * 0.5f,
                     ink.b * 0.5f + settings.background.b * 0.5f};
    // The test against the sheet is needed: without a caption viewsHeight equals the picture's
    // height, and the lower line falls just outside.
    auto paint = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= sheet.width || y >= sheet.height) return;
        float* pixel = sheet.pixel(x, y);
        pixel[0] = line.r, pixel[1] = line.g, pixel[2] = line.b;
    };
    const int viewsHeight = settings.height - (captioned ? strip : 0);
    for (int y = 0; y < viewsHeight; ++y) paint(cellWidth, y);
    for (int x = 0; x < settings.width; ++x) paint(x, cellHeight), paint(x, viewsHeight);
    if (captioned)
        for (int i = 0; i < 3; ++i)
            drawText(sheet, margin, viewsHeight + margin + i * lineHeight, lines[i], scale, ink);
    return sheet;
}

}  // namespace hairview
