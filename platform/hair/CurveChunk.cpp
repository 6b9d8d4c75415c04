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

// The arrays of one Curves call, built strand by strand.
struct CurveArrays {
    std::vector<RtInt> nvertices;
    std::vector<RtFloat> P, width, Cs, Os;

    void addStrand(const HairData& hair, uint64_t first, uint64_t count) {
        nvertices.push_back(RtInt(count + 2));
        const float* p = hair.points.data() + 3 * first;
        P.insert(P.end(), p, p + 3);
        P.insert(P.end(), p, p + 3 * count);
        P.insert(P.end(), p + 3 * (count - 1), p + 3 * count);
        // Cubic nonperiodic curves with step 1 carry nvertices - 2 varying values: one
        // per point of the strand.
        if (hair.has(kThicknessArray))
            width.insert(width.end(), hair.thickness.begin() + first, hair.thickness.begin() + first + count);
        if (hair.has(kColorArray))
            Cs.insert(Cs.end(), hair.color.begin() + 3 * first, hair.color.begin() + 3 * (first + count));
        if (hair.has(kTransparencyArray))
            for (uint64_t i = first; i < first + count; ++i) Os.insert(Os.end(), 3, 1.0f - hair.transparency[i]);
    }
};

}  // namespace

void emitCurveChunk(const CurveChunk& chunk) {
    const HairData& hair = *chunk.hair;
    CurveArrays curves;
    uint64_t point = chunk.range.firstPoint;
    for (uint32_t s = chunk.range.firstStrand; s < chunk.range.endStrand; ++s) {
        const uint64_t count = hair.pointsOfStrand(s);
        if (isDrawable(count)) curves.addStrand(hair, point, count);
        point += count;
    }
    if (curves.nvertices.empty()) return;

    RtToken tokens[4];
    RtPointer values[4];
    RtInt n = 0;
    RtFloat constantWidth = hair.defaultThickness;
    tokens[n] = kP, values[n++] = curves.P.data();
    if (hair.has(kThicknessArray))
        tokens[n] = kWidth, values[n++] = curves.width.data();
    else
        tokens[n] = kConstantWidth, values[n++] = &constantWidth;
    if (hair.has(kColorArray)) tokens[n] = kCs, values[n++] = curves.Cs.data();
    if (hair.has(kTransparencyArray)) tokens[n] = kOs, values[n++] = curves.Os.data();
    chunk.ri->CurvesV(kCubic, RtInt(curves.nvertices.size()), curves.nvertices.data(), kNonPeriodic, n, tokens, values);
}

void subdivideCurveChunk(RtPointer data, RtFloat) { emitCurveChunk(*static_cast<const CurveChunk*>(data)); }

void freeCurveChunk(RtPointer data) { delete static_cast<CurveChunk*>(data); }

}  // namespace hair
