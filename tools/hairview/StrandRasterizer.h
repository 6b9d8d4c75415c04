// Draws strands into a picture as anti-aliased lines of their width in pixels (at least
// one), in their colour and opacity, a smooth strand as the curve through its points;
// nearer segments over farther ones, darkened with depth so that the volume of a groom
// reads.
#pragma once

#include <cstdint>
#include <vector>

#include "Image.h"
#include "StrandSet.h"
#include "ViewCamera.h"

namespace hairview {

// Strands of more points than this cannot be drawn: the sort key of a run of segments
// holds the index of its first point in 29 bits.
constexpr std::uint64_t kMaxDrawnPoints = std::uint64_t(1) << 29;

// The memory a drawing works in, kept from one view to the next: a view of a production
// groom sorts tens of megabytes of keys, and pages fresh from the system cost more than
// the sorting done in them.
struct DrawingMemory {
    std::vector<std::uint64_t> keys;
    std::vector<std::uint64_t> stretch;  // the keys of the runs drawn next
};

// Draws on `threads` threads (at least one); the picture is the same for any number.
void drawStrands(const StrandSet& strands, const ViewCamera& camera, Image& image, unsigned threads,
                 DrawingMemory& memory);

}  // namespace hairview
