// One run of strands handed to the renderer as a procedural: the renderer decides
// when it is built and emitted, and frees it afterwards.
#pragma once

#include <memory>

#include "HairData.h"
#include "StrandRange.h"
#include "ritypes.h"

struct IPrman;

namespace hair {

struct CurveChunk {
    // Shared, so the chunk stays valid when the renderer defers it past the life of
    // the HairRender that made it.
    std::shared_ptr<const HairData> hair;
    IPrman* ri = nullptr;
    StrandRange range;
};

// Emits the chunk's drawable strands as one cubic Curves call: end points doubled,
// "P" per vertex, and "width", "Cs", "Os" per point where the file has those arrays
// ("constantwidth" from the default thickness otherwise).
void emitCurveChunk(const CurveChunk& chunk);

// The procedural's subdivide and free functions; the data is a CurveChunk made with new.
void subdivideCurveChunk(RtPointer data, RtFloat detail);
void freeCurveChunk(RtPointer data);

}  // namespace hair
