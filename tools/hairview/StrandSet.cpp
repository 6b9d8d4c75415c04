/*
 * Finds the axis-aligned box of a strand set in one pass over its points, growing a box that
 * starts on the first point.
 */
#include "StrandSet.h"

#include <algorithm>

namespace hairview {

Bounds boundsOf(const StrandSet& strands) {
    Bounds bounds;
    if (strands.points.empty()) return bounds;
    // Starting from the zeros of a new Bounds would pull the origin into the box of a groom far
    // from it.
    for (int c = 0; c < 3; ++c) bounds.min[c] = bounds.max[c] = strands.points[0].position[c];
    for (const StrandPoint& point : strands.points)
        for (int c = 0; c < 3; ++c) {
            bounds.min[c] = std::min(bounds.min[c], point.position[c]);
            bounds.max[c] = std::max(bounds.max[c], point.position[c]);
        }
    return bounds;
}

}  // namespace hairview
