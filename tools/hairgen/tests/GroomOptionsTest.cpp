/*
 * Checks the command line parser directly, without growing a groom or writing a file. One test
 * passes a full line and compares the resulting settings; the other runs a table of lines that
 * must each be refused with a reason.
 */
#include <gtest/gtest.h>

#include <vector>

#include "GroomOptions.h"

namespace hairgen {
namespace {

TEST(GroomOptionsTest, EveryOptionSetsItsSetting) {
    std::vector<const char*> arguments = {"--seed",  "7",           "--shape", "plane",    "--strands",
                                          "12",      "--points",    "5",       "--length", "2",
                                          "--curl",  "0.2",         "--noise", "0.1",      "--color",
                                          "1,0.5,0", "--thickness", "0.5",     "--omit",   "thickness,color",
                                          "out.hair"};
    GroomOptions options;
    std::string error;
    ASSERT_TRUE(parseGroomOptions(int(arguments.size()), arguments.data(), options, error)) << error;
    const hair::GroomSettings& g = options.groom;
    EXPECT_EQ(g.seed, 7u);
    EXPECT_EQ(g.surface, hair::GroomSurface::Plane);
    EXPECT_EQ(g.strands, 12u);
    EXPECT_EQ(g.pointsPerStrand, 5u);
    EXPECT_EQ(g.length, 2.0f);
    // Exact comparison works for 0.2 because the parser reads straight to float, as the f suffix
    // does for the literal; a double would differ.
    EXPECT_EQ(g.curl, 0.2f);
    EXPECT_EQ(g.noise, 0.1f);
    EXPECT_EQ(g.color[1], 0.5f);
    EXPECT_EQ(g.thickness, 0.5f);
    EXPECT_EQ(g.omitArrays, uint32_t(hair::kThicknessArray | hair::kColorArray));
    EXPECT_EQ(options.output, "out.hair");
}

TEST(GroomOptionsTest, BadCommandLinesAreRefused) {
    // Several rows sit at an edge: 65537 points is one above the limit, and the last row's two
    // values are each in range but multiply to 6553600000 points, over the 32-bit total.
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
        // Fresh for each row, since an output name kept from the row before would cause a refusal
        // by itself and hide the one under test.
        GroomOptions options;
        std::string error;
        EXPECT_FALSE(parseGroomOptions(int(arguments.size()), arguments.data(), options, error))
            << (arguments.empty() ? "" : arguments[0]);
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace hairgen
