#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "HairFixtures.h"
#include "HairRender.h"
#include "StrandRange.h"
#include "support/RecordingPrman.h"

namespace hair {
namespace {

using testing::makeGroom;

class HairRenderTest : public testing::TempFolder {
  protected:
    // Loads the groom into a HairRender and emits it into a recording interface.
    void emit(const HairData& groom, RecordingPrman& ri, bool expand = true) {
        HairRender render;
        ASSERT_TRUE(render.Load(write("groom.hair", groom).c_str()));
        ri.expandProcedurals = expand;
        EXPECT_TRUE(render.GenRIB(&ri));
    }
};

// All Curves calls of a recording, joined into one.
RecordedCurves joined(const RecordingPrman& ri) {
    RecordedCurves all;
    for (const RecordedCurves& c : ri.curves) {
        EXPECT_EQ(c.type, "cubic");
        EXPECT_EQ(c.wrap, "nonperiodic");
        all.nvertices.insert(all.nvertices.end(), c.nvertices.begin(), c.nvertices.end());
        for (const auto& [token, values] : c.values)
            all.values[token].insert(all.values[token].end(), values.begin(), values.end());
    }
    return all;
}

// What the curves of a groom must carry: every point of every strand of two or more
// points, its ends doubled, and one varying value per point.
void expectCurvesOf(const HairData& groom, const RecordedCurves& curves) {
    std::vector<RtInt> nvertices;
    std::vector<float> P, width, Cs, Os;
    uint64_t point = 0;
    for (uint32_t s = 0; s < groom.strandCount; ++s) {
        const uint64_t k = groom.pointsOfStrand(s);
        if (k >= 2) {
            nvertices.push_back(RtInt(k + 2));
            for (int64_t i = -1; i <= int64_t(k); ++i) {
                const uint64_t at = point + std::clamp<int64_t>(i, 0, k - 1);
                P.insert(P.end(), &groom.points[3 * at], &groom.points[3 * at] + 3);
            }
            for (uint64_t i = point; i < point + k; ++i) {
                if (groom.has(kThicknessArray)) width.push_back(groom.thickness[i]);
                if (groom.has(kColorArray)) Cs.insert(Cs.end(), &groom.color[3 * i], &groom.color[3 * i] + 3);
                if (groom.has(kTransparencyArray)) Os.insert(Os.end(), 3, 1 - groom.transparency[i]);
            }
        }
        point += k;
    }
    EXPECT_EQ(curves.nvertices, nvertices);
    auto values = [&](const char* token) {
        auto it = curves.values.find(token);
        return it == curves.values.end() ? std::vector<float>() : it->second;
    };
    EXPECT_EQ(values("P"), P);  // exact: the coordinates are passed, never recomputed
    EXPECT_EQ(values("width"), width);
    EXPECT_EQ(values("Cs"), Cs);
    EXPECT_EQ(values("Os"), Os);
}

TEST_F(HairRenderTest, CurvesPassThroughEveryPointWithTheirPerPointValues) {
    // Strands of varied length, lone points among them, and one strand longer than a
    // chunk's budget.
    const HairData groom = makeGroom({5, 1, 2, 9000, 3, 1, 30}, kAllHairArrays);
    RecordingPrman ri;
    emit(groom, ri);
    expectCurvesOf(groom, joined(ri));
    for (const RecordedCurves& c : ri.curves) EXPECT_EQ(c.values.count("constantwidth"), 0u);
}

TEST_F(HairRenderTest, EmitsOneAttributeBlockWithTheCatmullRomBasisAroundTheChunks) {
    RecordingPrman ri;
    emit(makeGroom({4, 4}, kAllHairArrays), ri);
    const std::vector<std::string> expected = {"AttributeBegin", "Basis 1 1", "Procedural",
                                               "Curves cubic 2 nonperiodic P width Cs Os", "AttributeEnd"};
    EXPECT_EQ(ri.calls, expected);
    const std::vector<RtFloat> catmullRom = {-0.5f, 1.5f, -1.5f, 0.5f, 1, -2.5f, 2, -0.5f,
                                             -0.5f, 0,    0.5f,  0,    0, 1,     0, 0};
    EXPECT_EQ(ri.basis, catmullRom);
}

TEST_F(HairRenderTest, HeaderDefaultsStandInForMissingArrays) {
    const HairData groom = makeGroom({3, 3}, kPointsArray);  // no segments array either
    RecordingPrman ri;
    emit(groom, ri);
    const std::vector<std::string> expected = {"AttributeBegin",
                                               "Basis 1 1",
                                               "Color 0.500000 0.250000 0.750000",
                                               "Opacity 0.875000 0.875000 0.875000",
                                               "Procedural",
                                               "Curves cubic 2 nonperiodic P constantwidth",
                                               "AttributeEnd"};
    EXPECT_EQ(ri.calls, expected);
    EXPECT_EQ(ri.curves[0].values["constantwidth"], std::vector<float>{0.25f});
    expectCurvesOf(groom, ri.curves[0]);
}

TEST_F(HairRenderTest, LargeGroomIsSplitIntoBoundedChunks) {
    const HairData groom = makeGroom(std::vector<uint32_t>(1000, 25), kAllHairArrays);
    RecordingPrman ri;
    emit(groom, ri);
    EXPECT_GT(ri.curves.size(), 2u);
    EXPECT_EQ(ri.procedurals.size(), ri.curves.size());
    for (const RecordedCurves& c : ri.curves) EXPECT_LE(c.nvertices.size() * 25, kStrandRangePointBudget);
    expectCurvesOf(groom, joined(ri));
}

// A point of the catmull-rom segment over control points p0..p3 at parameter t.
float catmullRom(float p0, float p1, float p2, float p3, float t) {
    return 0.5f * (2 * p1 + (-p0 + p2) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t * t +
                   (-p0 + 3 * p1 - 3 * p2 + p3) * t * t * t);
}

TEST_F(HairRenderTest, EachChunkBoundHoldsItsWholeCurvesAndTheirWidth) {
    // Steps of two equal heights: the curve overshoots the box of its points between them.
    HairData groom = makeGroom(std::vector<uint32_t>(700, 20), kAllHairArrays);
    for (size_t i = 0; i < groom.pointCount; ++i) groom.points[3 * i + 1] = (i / 2) % 2 ? 1.0f : 0.0f;
    float highest = 0;
    RecordingPrman ri;
    emit(groom, ri);
    ASSERT_EQ(ri.procedurals.size(), ri.curves.size());
    for (size_t c = 0; c < ri.curves.size(); ++c) {
        const RtFloat* bound = ri.procedurals[c].bound;
        const std::vector<float>& P = ri.curves[c].values.at("P");
        const std::vector<float>& width = ri.curves[c].values.at("width");
        const float halfWidth = *std::max_element(width.begin(), width.end()) / 2;
        size_t first = 0;
        for (RtInt nv : ri.curves[c].nvertices) {
            for (RtInt seg = 0; seg + 3 < nv; ++seg)
                for (float t = 0; t <= 1; t += 1.0f / 16)
                    for (int a = 0; a < 3; ++a) {
                        const float* q = &P[3 * (first + seg) + a];
                        const float x = catmullRom(q[0], q[3], q[6], q[9], t);
                        const float slack = 1e-6f * (1 + std::fabs(x) + halfWidth);
                        EXPECT_GE(x - halfWidth, bound[2 * a] - slack);
                        EXPECT_LE(x + halfWidth, bound[2 * a + 1] + slack);
                        if (a == 1) highest = std::max(highest, x);
                    }
            first += size_t(nv);
        }
    }
    EXPECT_GT(highest, 1.05f);
}

// The groom's bound is what a procedural holding all of it is given: it must hold every
// chunk that GenRIB hands over, with the widest strand's half width on every side.
TEST_F(HairRenderTest, GroomBoundHoldsEveryChunkBound) {
    HairData groom = makeGroom(std::vector<uint32_t>(700, 20), kAllHairArrays);
    for (size_t i = 0; i < groom.pointCount; ++i) groom.points[3 * i + 1] = (i / 2) % 2 ? 1.0f : 0.0f;
    // The widest strand lies in the last chunk, the farthest point in the first.
    std::fill(groom.thickness.begin(), groom.thickness.end(), 0.02f);
    groom.thickness.back() = 0.5f;
    groom.points[0] = -40.0f;
    HairRender render;
    ASSERT_TRUE(render.Load(write("groom.hair", groom).c_str()));
    EXPECT_EQ(render.StrandCount(), 700u);
    RtBound whole;
    ASSERT_TRUE(render.Bound(whole));
    RecordingPrman ri;
    ri.expandProcedurals = true;
    ASSERT_TRUE(render.GenRIB(&ri));
    ASSERT_GT(ri.procedurals.size(), 1u);
    for (const RecordedProcedural& chunk : ri.procedurals)
        for (int a = 0; a < 3; ++a) {
            EXPECT_LE(whole[2 * a], chunk.bound[2 * a]);
            EXPECT_GE(whole[2 * a + 1], chunk.bound[2 * a + 1]);
        }
    // The first chunk's curves reach farthest, padded by the widest strand's half width
    // instead of their own.
    ASSERT_EQ(ri.curves.size(), ri.procedurals.size());
    const std::vector<float>& width = ri.curves[0].values.at("width");
    const float ownHalfWidth = *std::max_element(width.begin(), width.end()) / 2;
    EXPECT_LT(ownHalfWidth, 0.25f);
    EXPECT_FLOAT_EQ(whole[0] + 0.25f, ri.procedurals[0].bound[0] + ownHalfWidth);
    EXPECT_LE(whole[0], -40.25f);
}

TEST_F(HairRenderTest, GroomBoundCountsOnlyDrawnStrands) {
    HairRender render;
    RtBound bound = {7, 7, 7, 7, 7, 7};
    EXPECT_FALSE(render.Bound(bound));  // nothing loaded
    EXPECT_EQ(render.StrandCount(), 0u);

    // A strand of one point is not drawn: neither it nor its thickness widens the bound.
    HairData groom = makeGroom({1, 2, 1}, kSegmentsArray | kPointsArray | kThicknessArray);
    const float strand[6] = {1, 2, 3, 4, 5, 6};
    std::copy(strand, strand + 6, &groom.points[3]);
    groom.points[0] = 1000.0f, groom.points[9] = -1000.0f;
    groom.thickness = {9.0f, 0.25f, 0.5f, 9.0f};
    ASSERT_TRUE(render.Load(write("lone.hair", groom).c_str()));
    EXPECT_EQ(render.StrandCount(), 3u);
    ASSERT_TRUE(render.Bound(bound));
    EXPECT_EQ(std::vector<float>(bound, bound + 6), (std::vector<float>{0.75f, 4.25f, 1.75f, 5.25f, 2.75f, 6.25f}));

    // Without a thickness array the header's default is the width of every strand.
    groom = makeGroom({2}, kPointsArray);
    std::copy(strand, strand + 6, groom.points.begin());
    groom.defaultThickness = -1.0f;
    ASSERT_TRUE(render.Load(write("default.hair", groom).c_str()));
    ASSERT_TRUE(render.Bound(bound));
    EXPECT_EQ(std::vector<float>(bound, bound + 6), (std::vector<float>{0.5f, 4.5f, 1.5f, 5.5f, 2.5f, 6.5f}));

    // Strands but nothing to draw, and no strands at all.
    ASSERT_TRUE(render.Load(write("points.hair", makeGroom({1, 1}, kSegmentsArray | kPointsArray)).c_str()));
    EXPECT_FALSE(render.Bound(bound));
    ASSERT_TRUE(render.Load(write("empty.hair", makeGroom({}, kPointsArray)).c_str()));
    EXPECT_FALSE(render.Bound(bound));
    EXPECT_EQ(render.StrandCount(), 0u);
}

TEST_F(HairRenderTest, DeferredChunksOutliveTheObjectThatMadeThem) {
    const HairData groom = makeGroom(std::vector<uint32_t>(800, 12), kAllHairArrays);
    RecordingPrman ri;
    {
        HairRender* render = HairRender::creator();
        ASSERT_TRUE(render->Load(write("groom.hair", groom).c_str()));
        EXPECT_TRUE(render->GenRIB(&ri));
        render->release();
    }
    EXPECT_TRUE(ri.curves.empty());
    EXPECT_GT(ri.procedurals.size(), 1u);
    ri.runPendingProcedurals();
    expectCurvesOf(groom, joined(ri));
}

TEST_F(HairRenderTest, EmitsNothingWithoutHairOrInterface) {
    RecordingPrman ri;
    HairRender render;
    EXPECT_FALSE(render.GenRIB(&ri));
    ASSERT_TRUE(render.Load(write("good.hair", makeGroom({3}, kPointsArray)).c_str()));
    EXPECT_FALSE(render.GenRIB(nullptr));
    // A failed load drops what an earlier one read.
    EXPECT_FALSE(render.Load(path("missing.hair").c_str()));
    EXPECT_FALSE(render.GenRIB(&ri));
    EXPECT_TRUE(ri.calls.empty());
}

TEST_F(HairRenderTest, EmptyGroomLoadsAndEmitsNothing) {
    RecordingPrman ri;
    emit(makeGroom({}, kPointsArray), ri);
    EXPECT_TRUE(ri.calls.empty());
}

}  // namespace
}  // namespace hair
