#include "CurveChunk.h"

#include <vector>

#include "IPrman.h"

namespace hair {

namespace {

char kCubic[] = "cubic";
char kNonPeriodic[] = "nonperiodic";
char kP[] = "P";
char kWidth[] = "width";
char kConstantWidth[] = "constantwidth";
char kCs[] = "Cs";
char kOs[] = "Os";

// The arrays of one Curves call, built strand by strand. Per-point arrays are copied
// only when a lone point in the run breaks their one-to-one match with the curves.
struct CurveArrays {
    std::vector<RtInt> nvertices;
    std::vector<RtFloat> P, width, Cs, Os;

    void clear() {
        nvertices.clear();
        P.clear(), width.clear(), Cs.clear(), Os.clear();
    }

    void addStrand(const HairData& hair, uint64_t first, uint64_t count, bool copyPerPoint) {
        nvertices.push_back(RtInt(count + 2));
        const float* p = hair.points.data() + 3 * first;
        P.insert(P.end(), p, p + 3);
        P.insert(P.end(), p, p + 3 * count);
        P.insert(P.end(), p + 3 * (count - 1), p + 3 * count);
        // Cubic nonperiodic curves with step 1 carry nvertices - 2 varying values: one
        // per point of the strand.
        if (copyPerPoint && hair.has(kThicknessArray))
            width.insert(width.end(), hair.thickness.begin() + first, hair.thickness.begin() + first + count);
        if (copyPerPoint && hair.has(kColorArray))
            Cs.insert(Cs.end(), hair.color.begin() + 3 * first, hair.color.begin() + 3 * (first + count));
        if (hair.has(kTransparencyArray))
            for (uint64_t i = first; i < first + count; ++i) {
                const float opacity = 1.0f - hair.transparency[i];
                Os.push_back(opacity), Os.push_back(opacity), Os.push_back(opacity);
            }
    }
};

bool allDrawable(const HairData& hair, const StrandRange& range) {
    for (uint32_t s = range.firstStrand; s < range.endStrand; ++s)
        if (!isDrawable(hair.pointsOfStrand(s))) return false;
    return true;
}

// Parameter values are handed over as mutable pointers, though nothing writes them.
RtPointer valuesAt(const float* values) { return const_cast<float*>(values); }

}  // namespace

void emitCurveChunk(const CurveChunk& chunk) {
    const HairData& hair = *chunk.hair;
    // Kept from chunk to chunk: fresh buffers for each would be fresh pages, each
    // faulted in again. One set per thread, as a renderer may subdivide in parallel.
    thread_local CurveArrays curves;
    curves.clear();
    const bool copyPerPoint = !allDrawable(hair, chunk.range);
    uint64_t point = chunk.range.firstPoint;
    for (uint32_t s = chunk.range.firstStrand; s < chunk.range.endStrand; ++s) {
        const uint64_t count = hair.pointsOfStrand(s);
        if (isDrawable(count)) curves.addStrand(hair, point, count, copyPerPoint);
        point += count;
    }
    if (curves.nvertices.empty()) return;

    const uint64_t first = chunk.range.firstPoint;
    RtToken tokens[4];
    RtPointer values[4];
    RtInt n = 0;
    RtFloat constantWidth = hair.defaultThickness;
    tokens[n] = kP, values[n++] = curves.P.data();
    if (!hair.has(kThicknessArray))
        tokens[n] = kConstantWidth, values[n++] = &constantWidth;
    else
        tokens[n] = kWidth, values[n++] = copyPerPoint ? curves.width.data() : valuesAt(&hair.thickness[first]);
    if (hair.has(kColorArray))
        tokens[n] = kCs, values[n++] = copyPerPoint ? curves.Cs.data() : valuesAt(&hair.color[3 * first]);
    if (hair.has(kTransparencyArray)) tokens[n] = kOs, values[n++] = curves.Os.data();
    chunk.ri->CurvesV(kCubic, RtInt(curves.nvertices.size()), curves.nvertices.data(), kNonPeriodic, n, tokens, values);
}

void subdivideCurveChunk(RtPointer data, RtFloat) { emitCurveChunk(*static_cast<const CurveChunk*>(data)); }

void freeCurveChunk(RtPointer data) { delete static_cast<CurveChunk*>(data); }

}  // namespace hair
