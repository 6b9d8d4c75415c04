#include "Image.h"

#include <algorithm>
#include <cmath>

namespace hairview {

void Image::place(const Image& part, int x, int y) {
    for (int row = 0; row < part.height; ++row) {
        if (y + row < 0 || y + row >= height) continue;
        for (int column = 0; column < part.width; ++column) {
            if (x + column < 0 || x + column >= width) continue;
            std::copy_n(part.pixel(column, row), 3, pixel(x + column, y + row));
        }
    }
}

std::vector<std::uint8_t> Image::toSrgb8() const {
    // A table over the linear range, fine enough that neighbouring entries differ by
    // less than one 8-bit step where sRGB is steepest.
    constexpr int kSteps = 4096;
    static const std::vector<std::uint8_t> table = [] {
        std::vector<std::uint8_t> t(kSteps + 1);
        for (int i = 0; i <= kSteps; ++i) {
            const double v = double(i) / kSteps;
            const double s = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
            t[i] = static_cast<std::uint8_t>(std::lround(std::clamp(s, 0.0, 1.0) * 255));
        }
        return t;
    }();
    std::vector<std::uint8_t> bytes(rgb.size());
    for (std::size_t i = 0; i < rgb.size(); ++i) {
        const float v = rgb[i];
        // NaN fails both comparisons and lands on black.
        const int index = v > 0 ? (v < 1 ? static_cast<int>(v * kSteps + 0.5f) : kSteps) : 0;
        bytes[i] = table[index];
    }
    return bytes;
}

float linearFromSrgb(float shown) {
    return shown <= 0.04045f ? shown / 12.92f : static_cast<float>(std::pow((shown + 0.055) / 1.055, 2.4));
}

}  // namespace hairview
