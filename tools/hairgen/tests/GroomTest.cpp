/*
 * Grows hair grooms from command-line words and checks the result: the options pass through one
 * helper into the parser, the grown data comes back in memory, and its counts, arrays and point
 * positions are compared with what the options asked for. The points lie strand after strand,
 * three floats to a point, and the geometric checks index the array on that basis. A separate
 * table feeds the parser command lines it must refuse.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Groom.h"
#include "HairFileWriter.h"

namespace hairgen {
namespace {

// The list is taken by value so that the output file name can be added to it. It starts at the
// first option, with no program name before it. A refusal is recorded as a test failure with the
// parser's message, yet the options are still returned and the test goes on.
GroomOptions parsed(std::vector<const char*> arguments) {
    arguments.push_back("out.hair");
    GroomOptions options;
    std::string error;
    EXPECT_TRUE(parseGroomOptions(int(arguments.size()), arguments.data(), options, error)) << error;
    return options;
}

float distance(const float* a, const float* b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

TEST(GroomTest, SameSeedSameHairOtherSeedOtherHair) {
    const GroomOptions a = parsed({"--seed", "7", "--strands", "50", "--curl", "0.2", "--noise", "0.1"});
    const hair::HairData first = growGroom(a), second = growGroom(a);
    EXPECT_EQ(first.points, second.points);
    EXPECT_EQ(first.color, second.color);
    const hair::HairData other = growGroom(parsed({"--seed", "8", "--strands", "50", "--curl", "0.2"}));
    EXPECT_NE(first.points, other.points);
}

TEST(GroomTest, CountsAndArraysFollowTheOptions) {
    const hair::HairData groom =
        growGroom(parsed({"--strands", "12", "--points", "5", "--omit", "thickness,color", "--thickness", "0.5"}));
    EXPECT_EQ(groom.strandCount, 12u);
    // 12 strands of 5 points each make 60.
    EXPECT_EQ(groom.pointCount, 60u);
    // Leaving out thickness and color must clear just those two bits, while --thickness still sets
    // the header's default.
    EXPECT_EQ(groom.arrays, uint32_t(hair::kSegmentsArray | hair::kPointsArray | hair::kTransparencyArray));
    EXPECT_EQ(groom.defaultThickness, 0.5f);
    EXPECT_EQ(hair::checkHairCounts(groom), "");
}

TEST(GroomTest, StraightStrandsStandOnTheirSurfaceAlongItsNormal) {
    for (const char* shape : {"sphere", "plane"}) {
        const hair::HairData groom =
            growGroom(parsed({"--shape", shape, "--strands", "40", "--points", "6", "--length", "2"}));
        for (uint32_t s = 0; s < groom.strandCount; ++s) {
            // With six points to a strand, strand 2 starts at float 36 and its tip lies 15 floats
            // further on.
            const float* root = &groom.points[3 * 6 * s];
            const float* tip = root + 3 * 5;
            if (std::string(shape) == "sphere") {
                // Roots stand on the unit sphere about the origin, so a strand of length 2 along
                // the normal ends at distance 3.
                EXPECT_NEAR(distance(root, std::vector<float>{0, 0, 0}.data()), 1, 1e-5);
                EXPECT_NEAR(distance(tip, std::vector<float>{0, 0, 0}.data()), 3, 1e-5);
            } else {
                // The plane is y = 0 with x between -1 and 1, so a tip rises to the strand's
                // length.
                EXPECT_EQ(root[1], 0);
                EXPECT_NEAR(tip[1], 2, 1e-6);
                EXPECT_LE(std::fabs(root[0]), 1);
            }
            EXPECT_NEAR(distance(root, tip), 2, 1e-5) << shape;
        }
    }
}

TEST(GroomTest, CurlAndNoiseBendTheStrandButLeaveTheRoot) {
    const hair::HairData straight = growGroom(parsed({"--strands", "5"}));
    const hair::HairData curly = growGroom(parsed({"--strands", "5", "--curl", "0.3", "--noise", "0.2"}));
    // Exact equality, because both grooms take the same default seed and the first root must not
    // move at all.
    for (int a = 0; a < 3; ++a) EXPECT_EQ(straight.points[a], curly.points[a]);
    EXPECT_NE(straight.points[3 * 15], curly.points[3 * 15]);
}

TEST(GroomOptionsTest, BadCommandLinesAreRefused) {
    // 65537 is one more than the 65536 points used in the last row. That row fails on its product:
    // 100000 * 65536 is 6553600000, more than a 32-bit point count holds.
    const std::vector<std::vector<const char*>> bad = {
        {},
        {"a.hair", "b.hair"},
        {"--strands"},
        {"--strands", "-3", "a.hair"},
        {"--strands", "12x", "a.hair"},
        {"--points", "0", "a.hair"},
        {"--points", "65537", "a.hair"},
        {"--length", "nan", "a.hair"},
        {"--curl", "-1", "a.hair"},
        {"--color", "1,0", "a.hair"},
        {"--color", "1,0,2", "a.hair"},
        {"--shape", "cube", "a.hair"},
        {"--omit", "points", "a.hair"},
        {"--frobnicate", "1", "a.hair"},
        {"--strands", "100000", "--points", "65536", "a.hair"},
    };
    for (const auto& arguments : bad) {
        GroomOptions options;
        std::string error;
        EXPECT_FALSE(parseGroomOptions(int(arguments.size()), arguments.data(), options, error))
            << (arguments.empty() ? "" : arguments[0]);
        // A refusal without a message would leave the user guessing, so the text is part of the
        // contract.
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace hairgen
