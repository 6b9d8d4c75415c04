// Runs of consecutive strands, each small enough to be built and emitted on its own,
// so that emitting a groom never holds more than one run's curve data at a time.
#pragma once

#include <cstdint>

#include "HairData.h"
#include "ritypes.h"

namespace hair {

// Strands [firstStrand, endStrand), whose first point is point firstPoint.
struct StrandRange {
    uint32_t firstStrand = 0;
    uint32_t endStrand = 0;
    uint64_t firstPoint = 0;
};

// Points per run: big enough that a run's call overhead does not matter, small enough
// that its curve arrays stay around a hundred kilobytes.
constexpr uint64_t kStrandRangePointBudget = 8192;

// The run that follows `previous`: strands up to `pointBudget` points in all, or one
// longer strand alone. Empty (endStrand == firstStrand) after the last strand.
StrandRange nextStrandRange(const HairData& hair, const StrandRange& previous,
                            uint64_t pointBudget = kStrandRangePointBudget);

// A strand needs two points to be a curve; a lone point has no length to draw.
inline bool isDrawable(uint64_t strandPoints) { return strandPoints >= 2; }

// The box around every curve of the run, widths included. The catmull-rom curve
// leaves the box of its points where it overshoots, so each segment's bezier hull is
// bounded instead. False when the run has no drawable strand.
bool boundOfStrands(const HairData& hair, const StrandRange& range, RtBound bound);

// The same box around the whole groom: the bound a procedural that holds it needs,
// padded by the widest strand's half width. A strand of one point is not drawn and not
// counted. False when no strand is drawable.
bool boundOfHair(const HairData& hair, RtBound bound);

}  // namespace hair
