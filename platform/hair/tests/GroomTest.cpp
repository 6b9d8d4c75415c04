/*
 * Checks the hair that growGroom makes from its settings, entirely in memory. Each test starts
 * from the default settings with a small strand count, changes what it is about and inspects the
 * returned arrays. Between them they cover repeatability by seed, counts and omitted arrays, the
 * geometry of straight strands, and the effect of curl and noise. Points lie strand after strand,
 * three floats each, which the index arithmetic relies on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Groom.h"
#include "HairFileWriter.h"

namespace hair {
namespace {

GroomSettings strands(uint32_t count) {
    GroomSettings settings;
    settings.strands = count;
    return settings;
}

float distance(const float* a, const float* b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

TEST(GroomTest, SameSeedSameHairOtherSeedOtherHair) {
    GroomSettings a = strands(50);
    a.seed = 7;
    // Curl and noise are on so that repeatability is checked for them too, not just for straight
    // strands.
    a.curl = 0.2f;
    a.noise = 0.1f;
    const HairData first = growGroom(a), second = growGroom(a);
    EXPECT_EQ(first.points, second.points);
    EXPECT_EQ(first.color, second.color);
    GroomSettings b = a;
    b.seed = 8;
    EXPECT_NE(growGroom(b).points, first.points);
}

TEST(GroomTest, CountsAndArraysFollowTheSettings) {
    GroomSettings settings = strands(12);
    settings.pointsPerStrand = 5;
    settings.omitArrays = kThicknessArray | kColorArray;
    settings.thickness = 0.5f;
    const HairData groom = growGroom(settings);
    EXPECT_EQ(groom.strandCount, 12u);
    // 12 strands of 5 points each.
    EXPECT_EQ(groom.pointCount, 60u);
    EXPECT_EQ(groom.arrays, uint32_t(kSegmentsArray | kPointsArray | kTransparencyArray));
    // With the thickness array left out, the one thickness asked for has to arrive as the groom's
    // default.
    EXPECT_EQ(groom.defaultThickness, 0.5f);
    // An empty reason means that writeHairFile would accept these counts.
    EXPECT_EQ(checkHairCounts(groom), "");
}

TEST(GroomTest, StraightStrandsStandOnTheirSurfaceAlongItsNormal) {
    for (GroomSurface surface : {GroomSurface::Sphere, GroomSurface::Plane}) {
        GroomSettings settings = strands(40);
        settings.surface = surface;
        settings.pointsPerStrand = 6;
        settings.length = 2;
        const HairData groom = growGroom(settings);
        for (uint32_t s = 0; s < groom.strandCount; ++s) {
            // Six points of three floats make 18 floats a strand: strand 2 has its root at float
            // 36 and its tip, five points on, at 51.
            const float* root = &groom.points[3 * 6 * s];
            const float* tip = root + 3 * 5;
            if (surface == GroomSurface::Sphere) {
                EXPECT_NEAR(distance(root, std::vector<float>{0, 0, 0}.data()), 1, 1e-5);
                // Root at radius 1 plus length 2 gives 3, which holds only if the strand points
                // straight out from the centre.
                EXPECT_NEAR(distance(tip, std::vector<float>{0, 0, 0}.data()), 3, 1e-5);
            } else {
                EXPECT_EQ(root[1], 0);
                EXPECT_NEAR(tip[1], 2, 1e-6);
                EXPECT_LE(std::fabs(root[0]), 1);
            }
            EXPECT_NEAR(distance(root, tip), 2, 1e-5);
        }
    }
}

TEST(GroomTest, CurlAndNoiseBendTheStrandButLeaveTheRoot) {
    const HairData straight = growGroom(strands(5));
    GroomSettings settings = strands(5);
    settings.curl = 0.3f;
    settings.noise = 0.2f;
    const HairData curly = growGroom(settings);
    // These three floats are the first strand's root; both grooms keep the default seed, so it
    // must match exactly.
    for (int a = 0; a < 3; ++a) EXPECT_EQ(straight.points[a], curly.points[a]);
    // The x of point 15, counted from the start of the groom.
    EXPECT_NE(straight.points[3 * 15], curly.points[3 * 15]);
}

}  // namespace
}  // namespace hair
