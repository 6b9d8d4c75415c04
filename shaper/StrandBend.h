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

// Finds the segment of a point from its height: the first position above the height
// closes the segment. Points below the root count as height 0; points beyond the last
// position stay in the last segment with weight 1 and carry on past the tip.
//
// Positions never decrease (at least two of them), so that first position is unique and
// may be looked for anywhere: prototypes list their points roughly from root to tip, so
// the previous point's segment is tried first and a binary search does the rest.
class StrandLocator {
  public:
    StrandLocator(float length, const std::vector<float>& positions) : length_(length), positions_(positions) {}
    StrandSegment locate(const Vec3f& point) {
        float t = dot(point, Vec3f{0.0f, 1.0f, 0.0f}) / length_;
        if (t < 0.0f) t = 0.0f;
        const size_t count = positions_.size();
        const bool closesSegment = last_ == count || positions_[last_] > t;
        const bool opensSegment = last_ == 0 || !(positions_[last_ - 1] > t);
        if (!(closesSegment && opensSegment)) last_ = firstAbove(t);
        if (last_ == count) return {count - 2, 1.0f};
        if (last_ == 0) return {0, 0.0f};
        return {last_ - 1, (t - positions_[last_ - 1]) / (positions_[last_] - positions_[last_ - 1])};
    }

  private:
    size_t firstAbove(float t) const;

    float length_;
    const std::vector<float>& positions_;
    size_t last_ = 0;
};

// Bends the shape's "P" (and "N", per point or per face-vertex) of `geometry` in place.
// Each array is walked by the count its handle's detail stands for; a point handle that
// is not per point leaves the geometry untouched, a normal handle of another detail
// leaves the normals alone.
void bendAlongChain(const ZoHairDeformer::Shape& shape, const std::vector<Matrix4f>& frames,
                    const std::vector<float>& positions, PrototypeGeometry& geometry);
