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

// The points are kept in the hair library's arrays, whose large ones get pages of their
// own and are left unfilled until written: a production groom is hundreds of megabytes.
template <typename T>
using PointArray = hair::HairArray<T>;

// A point of a strand with all that is drawn of it side by side: the runs of a view are
// drawn in depth order, which reads the groom's points in no order at all, and a run's
// points then lie on a few cache lines rather than on a few in each of four arrays.
struct StrandPoint {
    float position[3];
    float width;    // in world units
    Half color[3];  // r, g, b, linear
    Half opacity;   // 0 to 1
};
static_assert(sizeof(StrandPoint) == 24, "a point is 24 bytes");

struct StrandSet {
    // Strand s runs over points [firstPoint[s], firstPoint[s + 1]); one more entry than
    // there are strands, starting at 0. 32 bits hold it: a HAIR file counts its points
    // in 32 bits, and RIB input stops far below.
    std::vector<std::uint32_t> firstPoint{0};
    PointArray<StrandPoint> points;
    // One per strand: 1 when the strand is a cubic curve through its points, drawn as the
    // catmull-rom curve through them; 0 for a strand of straight lines.
    std::vector<std::uint8_t> smooth;

    std::size_t strandCount() const { return firstPoint.size() - 1; }
    std::uint64_t pointCount() const { return firstPoint.back(); }
    // Closes the strand made of the points added since the last one ended.
    void endStrand(bool isSmooth) {
        firstPoint.push_back(static_cast<std::uint32_t>(points.size()));
        smooth.push_back(isSmooth);
    }
    // Drops the points and strands added since there were `pointCount` and `strandCount`.
    void dropFrom(std::size_t pointCount, std::size_t strandCount) {
        points.resize(pointCount);
        firstPoint.resize(strandCount + 1);
        smooth.resize(strandCount);
    }
};

struct Bounds {
    float min[3] = {0, 0, 0};
    float max[3] = {0, 0, 0};
};

// The box around every point; all zero when there are none.
Bounds boundsOf(const StrandSet& strands);

}  // namespace hairview
