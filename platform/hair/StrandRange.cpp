#include "StrandRange.h"

#include <algorithm>
#include <cmath>

namespace hair {

namespace {

struct Box {
    float lo[3] = {INFINITY, INFINITY, INFINITY};
    float hi[3] = {-INFINITY, -INFINITY, -INFINITY};
};

// By value, so that the compiler picks the processor's minimum and maximum instructions
// instead of a compare and a branch that random data mispredicts.
float smaller(float a, float b) { return b < a ? b : a; }
float larger(float a, float b) { return a < b ? b : a; }

// Adds the bezier control points of every catmull-rom segment of a strand, with the
// end points doubled as the curve is emitted. The curve lies in their hull. The running
// bounds are kept in locals: in the box they could share memory with the points, as
// far as the compiler knows, and every step would wait for the one before to be stored.
void addStrand(Box& box, const float* points, uint64_t count) {
    auto at = [&](int64_t i) { return points + 3 * std::clamp<int64_t>(i, 0, int64_t(count) - 1); };
    float lo[3], hi[3];
    // A segment's outgoing tangent, (p3 - p1) / 6, is the next segment's incoming one.
    float incoming[3];
    for (int a = 0; a < 3; ++a) {
        lo[a] = smaller(box.lo[a], points[a]), hi[a] = larger(box.hi[a], points[a]);
        incoming[a] = (at(1)[a] - at(-1)[a]) / 6.0f;
    }
    for (int64_t j = 0; j + 1 < int64_t(count); ++j) {
        const float *p1 = at(j), *p2 = at(j + 1), *p3 = at(j + 2);
        for (int a = 0; a < 3; ++a) {
            const float outgoing = (p3[a] - p1[a]) / 6.0f;
            const float b1 = p1[a] + incoming[a];
            const float b2 = p2[a] - outgoing;
            incoming[a] = outgoing;
            lo[a] = smaller(lo[a], smaller(smaller(b1, b2), p2[a]));
            hi[a] = larger(hi[a], larger(larger(b1, b2), p2[a]));
        }
    }
    for (int a = 0; a < 3; ++a) box.lo[a] = lo[a], box.hi[a] = hi[a];
}

}  // namespace

StrandRange nextStrandRange(const HairData& hair, const StrandRange& previous, uint64_t pointBudget) {
    StrandRange range;
    range.firstStrand = previous.endStrand;
    range.firstPoint = previous.firstPoint;
    for (uint32_t s = previous.firstStrand; s < previous.endStrand; ++s) range.firstPoint += hair.pointsOfStrand(s);
    range.endStrand = range.firstStrand;
    uint64_t points = 0;
    while (range.endStrand < hair.strandCount) {
        const uint64_t next = hair.pointsOfStrand(range.endStrand);
        if (points != 0 && points + next > pointBudget) break;
        points += next;
        ++range.endStrand;
    }
    return range;
}

bool boundOfStrands(const HairData& hair, const StrandRange& range, RtBound bound) {
    Box box;
    float halfWidth = std::fabs(hair.defaultThickness) / 2;
    if (hair.has(kThicknessArray)) halfWidth = 0;
    bool any = false;
    uint64_t point = range.firstPoint;
    for (uint32_t s = range.firstStrand; s < range.endStrand; ++s) {
        const uint64_t count = hair.pointsOfStrand(s);
        if (isDrawable(count)) {
            any = true;
            addStrand(box, hair.points.data() + 3 * point, count);
            if (hair.has(kThicknessArray))
                for (uint64_t i = 0; i < count; ++i)
                    halfWidth = std::max(halfWidth, std::fabs(hair.thickness[point + i]) / 2);
        }
        point += count;
    }
    if (!any) return false;
    for (int a = 0; a < 3; ++a) {
        bound[2 * a] = box.lo[a] - halfWidth;
        bound[2 * a + 1] = box.hi[a] + halfWidth;
    }
    return true;
}

bool boundOfHair(const HairData& hair, RtBound bound) {
    StrandRange all;
    all.endStrand = hair.strandCount;
    return boundOfStrands(hair, all, bound);
}

}  // namespace hair
