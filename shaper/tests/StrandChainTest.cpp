/*
 * Checks the chain of frames along a strand and the lookup of points on it, calling the shaper's
 * functions directly rather than through the plug-in. Some tests turn shaping values into frames
 * and positions with generateStrandChain and compare them with fixed poses; others cover the frame
 * count's bounds, the conditions on a chain from the host, and the segment and weight found for a
 * point. Frames keep their axes in rows 0 to 2 and their origin in row 3.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "shaper/StrandBend.h"
#include "shaper/StrandChain.h"

namespace {

// An upright, straight strand of unit width: curl and twist have no effect at 0.5, inclination
// none at 0. Tests copy it and change only the values they examine.
constexpr StrandShaping kNeutral{0.5f, 0.0f, 0.5f, 0.5f, 0.5f, 1.0f, 1.0f};

struct Frame {
    Vec3f x, y, origin;
};

// Of row 2, the z axis, only w is checked here, so a test that depends on that axis compares it
// itself.
void expectFrame(const Matrix4f& m, const Frame& expected) {
    const Vec3f x = xyz(m.rows[0]);
    const Vec3f y = xyz(m.rows[1]);
    const Vec3f origin = xyz(m.rows[3]);
    EXPECT_NEAR(x.x, expected.x.x, 1e-6f);
    EXPECT_NEAR(x.y, expected.x.y, 1e-6f);
    EXPECT_NEAR(x.z, expected.x.z, 1e-6f);
    EXPECT_NEAR(y.x, expected.y.x, 1e-6f);
    EXPECT_NEAR(y.y, expected.y.y, 1e-6f);
    EXPECT_NEAR(y.z, expected.y.z, 1e-6f);
    EXPECT_NEAR(origin.x, expected.origin.x, 1e-6f);
    EXPECT_NEAR(origin.y, expected.origin.y, 1e-6f);
    EXPECT_NEAR(origin.z, expected.origin.z, 1e-6f);
    EXPECT_EQ(m.rows[0].w, 0.0f);
    EXPECT_EQ(m.rows[1].w, 0.0f);
    EXPECT_EQ(m.rows[2].w, 0.0f);
    EXPECT_EQ(m.rows[3].w, 1.0f);
}

// A quarter turn about z: the strand's y axis goes from up to +x, and the second origin lies one
// unit along it.
TEST(StrandChainTest, FullInclinationLaysTheStrandOver) {
    StrandShaping shaping = kNeutral;
    shaping.inclination = 1.0f;
    std::vector<Matrix4f> frames;
    std::vector<float> positions = {7, 7, 7, 7};  // stale entries are overwritten
    generateStrandChain(shaping, 1.0f, 2, frames, positions);
    ASSERT_EQ(frames.size(), 2u);
    ASSERT_EQ(positions, (std::vector<float>{0, 1}));
    expectFrame(frames[0], {{0, -1, 0}, {1, 0, 0}, {0, 0, 0}});
    expectFrame(frames[1], {{0, -1, 0}, {1, 0, 0}, {1, 0, 0}});
    const Vec3f z = xyz(frames[0].rows[2]);
    EXPECT_NEAR(z.z, 1.0f, 1e-6f);
}

// Two segments of 0.5 share half a turn, 90 degrees each. The turn comes before the step, so frame
// 1 sits at (0.5, 0, 0), along its own new y; stepping first would put it at (0, 0.5, 0).
TEST(StrandChainTest, FullCurlBendsFromTheFirstSegmentOn) {
    StrandShaping shaping = kNeutral;
    shaping.baseCurl = shaping.tipCurl = 1.0f;
    std::vector<Matrix4f> frames;
    std::vector<float> positions;
    generateStrandChain(shaping, 1.0f, 3, frames, positions);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(positions, (std::vector<float>{0, 0.5f, 1}));
    expectFrame(frames[0], {{1, 0, 0}, {0, 1, 0}, {0, 0, 0}});
    expectFrame(frames[1], {{0, -1, 0}, {1, 0, 0}, {0.5f, 0, 0}});
    expectFrame(frames[2], {{-1, 0, 0}, {0, -1, 0}, {0.5f, -0.5f, 0}});
}

TEST(StrandChainTest, WidthScalesOnlyTheCrossSectionAndLengthTheSpacing) {
    StrandShaping shaping = kNeutral;
    shaping.baseWidth = 2.0f;
    shaping.tipWidth = 0.0f;
    std::vector<Matrix4f> frames;
    std::vector<float> positions;
    generateStrandChain(shaping, 3.0f, 4, frames, positions);
    // Positions 0, 1/3, 2/3 and 1 give widths 2, 4/3, 2/3 and 0, while length 3 over three
    // segments puts the origins at heights 0 to 3.
    for (size_t i = 0; i < 4; ++i) {
        const float w = 2.0f * (1.0f - positions[i]);
        EXPECT_NEAR(frames[i].rows[0].x, w, 1e-6f);
        EXPECT_NEAR(frames[i].rows[2].z, w, 1e-6f);
        EXPECT_EQ(frames[i].rows[1].y, 1.0f);
        EXPECT_NEAR(frames[i].rows[3].y, static_cast<float>(i), 1e-6f);
    }
}

// Twist turns about the fixed up axis: on a strand laid flat it swings the strand
// round the vertical instead of rolling it about its own length.
TEST(StrandChainTest, TwistTurnsAboutTheFixedUpAxis) {
    StrandShaping shaping = kNeutral;
    shaping.inclination = 1.0f;
    shaping.twist = 1.0f;  // half a turn over the strand
    std::vector<Matrix4f> frames;
    std::vector<float> positions;
    // Untwisted, the second origin would be (1, 0, 0). A roll about the strand would leave it
    // there and flip x instead.
    generateStrandChain(shaping, 1.0f, 2, frames, positions);
    // One segment: the whole half turn comes before the second origin is placed.
    expectFrame(frames[1], {{0, -1, 0}, {-1, 0, 0}, {-1, 0, 0}});
}

TEST(StrandChainTest, FrameCountStaysInTheDeclaredRange) {
    // A segment needs two frames, hence the lower bound. The extreme integers catch arithmetic
    // that overflows before the clamp.
    const std::pair<int32_t, int32_t> cases[] = {{INT_MIN, 2}, {-5, 2},  {0, 2},   {1, 2},       {2, 2},
                                                 {10, 10},     {20, 20}, {21, 20}, {INT_MAX, 20}};
    for (const auto& [tolerance, frames] : cases) EXPECT_EQ(generatedFrameCount(tolerance), frames) << tolerance;
}

// NaN needs its own case because comparisons with it are false, so a check for descending
// neighbours alone would let it through. An infinite last position is likewise still in order.
TEST(StrandChainTest, HostChainNeedsOnePositionPerFrameInOrder) {
    const float nan = std::nanf("");
    const std::vector<Matrix4f> three(3, kIdentity4f);
    const std::vector<Matrix4f> one(1, kIdentity4f);
    EXPECT_TRUE(isUsableHostChain(three, {0, 0.2f, 1}));
    EXPECT_TRUE(isUsableHostChain(three, {0, 0.5f, 0.5f}));  // repeated positions still order the frames
    EXPECT_FALSE(isUsableHostChain(three, {0, 1}));
    EXPECT_FALSE(isUsableHostChain(three, {0, 0.5f, 1, 2}));
    EXPECT_FALSE(isUsableHostChain(three, {}));
    EXPECT_FALSE(isUsableHostChain(three, {0, 0.6f, 0.3f}));
    EXPECT_FALSE(isUsableHostChain(three, {0, nan, 1}));
    EXPECT_FALSE(isUsableHostChain(three, {0, 0.5f, INFINITY}));
    EXPECT_FALSE(isUsableHostChain(one, {0}));
}

TEST(StrandChainTest, LocatingFindsTheEnclosingSegmentAndWeight) {
    struct Case {
        float height;
        std::vector<float> positions;
        size_t first;
        float weight;
    };
    // The weight is the share of the segment already passed: height 0.5 between 0.2 and 1 gives
    // 0.3 / 0.8 = 0.375.
    const Case cases[] = {
        {-0.3f, {0, 0.5f, 1}, 0, 0.0f},    // below the root: the root itself
        {0.0f, {0, 0.5f, 1}, 0, 0.0f},     //
        {0.25f, {0, 0.5f, 1}, 0, 0.5f},    //
        {0.5f, {0, 0.5f, 1}, 1, 0.0f},     // exactly at an inner position
        {1.0f, {0, 0.5f, 1}, 1, 1.0f},     // at the tip
        {1.7f, {0, 0.5f, 1}, 1, 1.0f},     // beyond the tip: no upper clamp, weight stays 1
        {0.5f, {0, 0.2f, 1}, 1, 0.375f},   // uneven positions
        {1.5f, {0, 0.2f, 1}, 1, 1.0f},     //
        {0.1f, {0.2f, 0.4f, 1}, 0, 0.0f},  // before the first position
    };
    for (const Case& c : cases) {
        // A new locator for each case keeps results independent of earlier lookups. Only y counts
        // as height; x and z are arbitrary.
        StrandLocator locator(1.0f, c.positions);
        const StrandSegment at = locator.locate({0.3f, c.height, -2});
        EXPECT_EQ(at.first, c.first) << c.height;
        EXPECT_NEAR(at.weight, c.weight, 1e-6f) << c.height;
    }
    // Heights are fractions of the strand's length.
    const std::vector<float> even = {0, 0.5f, 1};
    const StrandSegment half = StrandLocator(4.0f, even).locate({0, 1.0f, 0});
    EXPECT_EQ(half.first, 0u);
    EXPECT_NEAR(half.weight, 0.5f, 1e-6f);
}

// Whatever order points come in, each gets the segment a scan from the root would give:
// the first position above its height closes its segment.
TEST(StrandChainTest, LocatingDoesNotDependOnTheOrderOfPoints) {
    // Repeated positions form segments of zero length. Height 0.1 must pass over them to the
    // segment from index 3 to 4, with weight 0 and no division by zero.
    const std::vector<float> positions = {0, 0.1f, 0.1f, 0.1f, 0.4f, 0.4f, 0.9f, 1};
    const float heights[] = {0.5f, 0.1f, 0.1f, 0.05f, 2.0f, 0.4f, -1.0f, 0.95f, 0.0f, 0.4f, 0.99f, 0.1f, std::nanf("")};
    // One locator serves all the heights, so anything it carried over from an earlier point would
    // show as a wrong segment.
    StrandLocator locator(1.0f, positions);
    for (float h : heights) {
        const float t = h < 0.0f ? 0.0f : h;
        // No position is above NaN, so its scan runs off the end and expects the tip, just as 2.0
        // does.
        size_t i = 0;
        while (i < positions.size() && !(positions[i] > t)) ++i;
        const StrandSegment at = locator.locate({0, h, 0});
        if (i == positions.size()) {
            EXPECT_EQ(at.first, positions.size() - 2) << h;
            EXPECT_EQ(at.weight, 1.0f) << h;
        } else if (i == 0) {
            EXPECT_EQ(at.first, 0u) << h;
            EXPECT_EQ(at.weight, 0.0f) << h;
        } else {
            EXPECT_EQ(at.first, i - 1) << h;
            EXPECT_EQ(at.weight, (t - positions[i - 1]) / (positions[i] - positions[i - 1])) << h;
        }
    }
}

}  // namespace
