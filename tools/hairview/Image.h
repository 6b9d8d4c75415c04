// A picture being drawn: linear RGB in floats, row by row from the top.
#pragma once

#include <cstdint>
#include <vector>

namespace hairview {

struct Color {
    float r = 0, g = 0, b = 0;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<float> rgb;

    Image() = default;
    Image(int w, int h, Color fill) : width(w), height(h), rgb(std::size_t(w) * h * 3) {
        for (std::size_t i = 0; i < rgb.size(); i += 3) rgb[i] = fill.r, rgb[i + 1] = fill.g, rgb[i + 2] = fill.b;
    }
    float* pixel(int x, int y) { return &rgb[(std::size_t(y) * width + x) * 3]; }
    const float* pixel(int x, int y) const { return &rgb[(std::size_t(y) * width + x) * 3]; }
    // Lays `part` over this image with its top left corner at (x, y).
    void place(const Image& part, int x, int y);
    // The picture as 8-bit sRGB, three bytes a pixel.
    std::vector<std::uint8_t> toSrgb8() const;
};

// The linear value of a component as sRGB shows it (0 to 1).
float linearFromSrgb(float shown);

}  // namespace hairview
