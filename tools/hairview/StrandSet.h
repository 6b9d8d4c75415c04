// The strands a picture is drawn from, in world space: each strand a polyline of points
// with a width, a colour and an opacity at every point. Read from a HAIR file or
// gathered from the curves of a RIB file, whichever the input was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "HairData.h"
#include "HalfFloat.h"

namespace hairview {

// The per-point arrays are the hair library's, so that a HAIR file's arrays become the
// strands' without a copy: a production groom is hundreds of megabytes.
template <typename T>
using PointArray = hair::HairArray<T>;

struct StrandSet {
    // Strand s runs over points [firstPoint[s], firstPoint[s + 1]); one more entry than
    // there are strands, starting at 0. 32 bits hold it: a HAIR file counts its points
    // in 32 bits, and RIB input stops far below.
    std::vector<std::uint32_t> firstPoint{0};
    PointArray<float> points;  // x, y, z per point
    PointArray<float> width;   // one per point, in world units
    PointArray<Half> color;    // r, g, b per point, linear
    PointArray<Half> opacity;  // one per point, 0 to 1
    // One per strand: 1 when the strand is a cubic curve through its points, drawn as the
    // catmull-rom curve through them; 0 for a strand of straight lines.
    std::vector<std::uint8_t> smooth;

    std::size_t strandCount() const { return firstPoint.size() - 1; }
    std::uint64_t pointCount() const { return firstPoint.back(); }
    // Closes the strand made of the points added since the last one ended.
    void endStrand(bool isSmooth) {
        firstPoint.push_back(static_cast<std::uint32_t>(width.size()));
        smooth.push_back(isSmooth);
    }
};

struct Bounds {
    float min[3] = {0, 0, 0};
    float max[3] = {0, 0, 0};
};

// The box around every point; all zero when there are none.
Bounds boundsOf(const StrandSet& strands);

}  // namespace hairview
