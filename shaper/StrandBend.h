// Bends geometry along a chain of frames: every point is placed by the two frames that
// enclose its height, blended linearly, and normals follow the same two frames.
#pragma once

#include <vector>

#include "shaper/ZoHairDeformer.h"
#include "shaper/math/Matrix4.h"

// The segment a point falls in (between frames `first` and `first` + 1) and how far
// along it the point lies, 0 at the first frame and 1 at the second.
struct StrandSegment {
    size_t first;
    float weight;
};

// Points below the root count as height 0; points beyond the last position stay in the
// last segment with weight 1 and carry on past the tip. Needs at least two positions.
StrandSegment locateOnStrand(const Vec3f& point, float length, const std::vector<float>& positions);

// Bends the shape's "P" (and "N", per point or per face-vertex) of `geometry` in place.
void bendAlongChain(const ZoHairDeformer::Shape& shape, const std::vector<Matrix4f>& frames,
                    const std::vector<float>& positions, PrototypeGeometry& geometry);
