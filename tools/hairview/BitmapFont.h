// A small built-in font for the captions of a picture: printable ASCII in 5 x 7 pixel
// glyphs (g, j, p, q and y reach a row lower), each in a cell 6 pixels wide and 10
// high, scaled up by whole pixels.
#pragma once

#include <string>

#include "Image.h"

namespace hairview {

constexpr int kGlyphCellWidth = 6;
constexpr int kGlyphCellHeight = 10;

// Writes `text` with the top left corner of its first cell at (x, y); anything outside
// printable ASCII shows as '?', and what falls outside the picture is left out.
void drawText(Image& image, int x, int y, const std::string& text, int scale, Color color);

}  // namespace hairview
