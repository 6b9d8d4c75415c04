#include "StrandRange.h"

#include <algorithm>
#include <cmath>

namespace hair {

namespace {

struct Box {
    float lo[3] = {INFINITY, INFINITY, INFINITY};
    float hi[3] = {-INFINITY, -INFINITY, -INFINITY};
    void add(const float* p) {
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], p[a]);
            hi[a] = std::max(hi[a], p[a]);
        }
    }
};

// Adds the bezier control points of every catmull-rom segment of a strand, with the
// end points doubled as the curve is emitted. The curve lies in their hull.
void addStrand(Box& box, const float* points, uint64_t count) {
    auto at = [&](int64_t i) { return points + 3 * std::clamp<int64_t>(i, 0, int64_t(count) - 1); };
    box.add(at(0));
    for (int64_t j = 0; j + 1 < int64_t(count); ++j) {
        const float *p0 = at(j - 1), *p1 = at(j), *p2 = at(j + 1), *p3 = at(j + 2);
        float b1[3], b2[3];
        for (int a = 0; a < 3; ++a) {
            b1[a] = p1[a] + (p2[a] - p0[a]) / 6.0f;
            b2[a] = p2[a] - (p3[a] - p1[a]) / 6.0f;
        }
        box.add(b1);
        box.add(b2);
        box.add(p2);
    }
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

}  // namespace hair
