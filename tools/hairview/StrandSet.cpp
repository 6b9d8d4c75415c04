#include "StrandSet.h"

#include <algorithm>

namespace hairview {

Bounds boundsOf(const StrandSet& strands) {
    Bounds bounds;
    const std::size_t count = strands.points.size() / 3;
    if (count == 0) return bounds;
    for (int c = 0; c < 3; ++c) bounds.min[c] = bounds.max[c] = strands.points[c];
    const float* p = strands.points.data();
    for (std::size_t i = 0; i < count; ++i, p += 3)
        for (int c = 0; c < 3; ++c) {
            bounds.min[c] = std::min(bounds.min[c], p[c]);
            bounds.max[c] = std::max(bounds.max[c], p[c]);
        }
    return bounds;
}

}  // namespace hairview
