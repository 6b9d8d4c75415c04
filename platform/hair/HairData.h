// Hair as the HAIR file holds it: strands of points with optional per-point
// thickness, transparency and colour, and the header's defaults for what is absent.
#pragma once

#include <cstdint>
#include <vector>

#include "HairArrayAllocator.h"

namespace hair {

template <typename T>
using HairArray = std::vector<T, HairArrayAllocator<T>>;

// Bits of the header's array field, in the order the arrays follow the header.
enum HairArrays : uint32_t {
    kSegmentsArray = 1,
    kPointsArray = 2,
    kThicknessArray = 4,
    kTransparencyArray = 8,
    kColorArray = 16,
};
constexpr uint32_t kAllHairArrays = kSegmentsArray | kPointsArray | kThicknessArray | kTransparencyArray | kColorArray;

struct HairData {
    uint32_t strandCount = 0;
    uint32_t pointCount = 0;
    uint32_t arrays = 0;  // HairArrays bits
    uint32_t defaultSegments = 0;
    float defaultThickness = 1.0f;
    float defaultTransparency = 0.0f;
    float defaultColor[3] = {1.0f, 1.0f, 1.0f};
    char description[88] = {};

    // Each array is empty unless its bit is set; the per-point ones hold pointCount
    // entries (times three for points and colour).
    HairArray<uint16_t> segments;
    HairArray<float> points;
    HairArray<float> thickness;
    HairArray<float> transparency;
    HairArray<float> color;

    bool has(HairArrays array) const { return (arrays & array) != 0; }
    // A strand of k segments has k + 1 points.
    uint64_t pointsOfStrand(uint32_t strand) const {
        return uint64_t(has(kSegmentsArray) ? segments[strand] : defaultSegments) + 1;
    }
};

}  // namespace hair
