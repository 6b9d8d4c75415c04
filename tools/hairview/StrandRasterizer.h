// Draws strands into a picture as anti-aliased lines of their width in pixels (at least
// one), in their colour and opacity, a smooth strand as the curve through its points;
// nearer segments over farther ones, darkened with depth so that the volume of a groom
// reads.
#pragma once

#include "Image.h"
#include "StrandSet.h"
#include "ViewCamera.h"

namespace hairview {

// Strands of more points than this cannot be drawn: the sort key of a run of segments
// holds the index of its first point in 29 bits.
constexpr std::uint64_t kMaxDrawnPoints = std::uint64_t(1) << 29;

// Draws on `threads` threads (at least one); the picture is the same for any number.
void drawStrands(const StrandSet& strands, const ViewCamera& camera, Image& image, unsigned threads);

}  // namespace hairview
