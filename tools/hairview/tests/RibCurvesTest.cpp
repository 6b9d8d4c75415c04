// The curves of a RIB file as a renderer places them: every transformation request in
// force, attribute and transform blocks restoring what they saved, archives expanded,
// the cubic basis in force, written the way people and other tools write RIB.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "RibInput.h"

namespace {

using hairview::StrandSet;

// Colours and opacities are kept as halves: within half a step of one below 1.
constexpr float kHalfStep = 1.0f / 2048;

class RibCurves : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = ::testing::TempDir() + "ribcurves_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        ASSERT_EQ(std::system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "'").c_str()), 0);
    }
    std::string save(const std::string& name, const std::string& text) {
        const std::string path = folder + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // The strands of a scene whose world holds `world`.
    StrandSet gather(const std::string& world) {
        StrandSet strands;
        std::string error;
        EXPECT_TRUE(
            hairview::readRibStrands(save("scene.rib", "WorldBegin\n" + world + "\nWorldEnd\n"), strands, error))
            << error << "\n"
            << world;
        return strands;
    }
    std::string folder;
};

// A linear curve from (1,0,0) to (1,1,0), with a constant width of 0.5.
const char* kCurve = "Curves \"linear\" [2] \"nonperiodic\" \"P\" [1 0 0 1 1 0] \"constantwidth\" [0.5]";

void expectPoint(const StrandSet& strands, std::size_t point, float x, float y, float z, const std::string& what) {
    ASSERT_GT(strands.points.size(), point) << what;
    EXPECT_NEAR(strands.points[point].position[0], x, 1e-5) << what;
    EXPECT_NEAR(strands.points[point].position[1], y, 1e-5) << what;
    EXPECT_NEAR(strands.points[point].position[2], z, 1e-5) << what;
}

// The widths, colours (three a point) or opacities of the points, in their order.
std::vector<float> widths(const StrandSet& strands) {
    std::vector<float> out;
    for (const auto& point : strands.points) out.push_back(point.width);
    return out;
}
std::vector<float> colours(const StrandSet& strands) {
    std::vector<float> out;
    for (const auto& point : strands.points) out.insert(out.end(), point.color, point.color + 3);
    return out;
}
std::vector<float> opacities(const StrandSet& strands) {
    std::vector<float> out;
    for (const auto& point : strands.points) out.push_back(point.opacity);
    return out;
}

TEST_F(RibCurves, EveryTransformationInForcePlacesTheCurve) {
    struct Case {
        std::string before;  // requests ahead of the curve
        float first[3], second[3];
    };
    const std::vector<Case> cases = {
        {"", {1, 0, 0}, {1, 1, 0}},
        {"Translate 1 2 3", {2, 2, 3}, {2, 3, 3}},
        {"Rotate 90 0 0 1", {0, 1, 0}, {-1, 1, 0}},
        {"Scale 2 3 4", {2, 0, 0}, {2, 3, 0}},
        // The later request applies first: scaled, then moved.
        {"Translate 5 0 0 Scale 2 2 2", {7, 0, 0}, {7, 2, 0}},
        {"Scale 2 2 2 ConcatTransform [1 0 0 0  0 1 0 0  0 0 1 0  5 0 0 1]", {12, 0, 0}, {12, 2, 0}},
        {"Translate 9 9 9 Transform [1 0 0 0 0 1 0 0 0 0 1 0 1 0 0 1]", {2, 0, 0}, {2, 1, 0}},
        {"Translate 3 0 0 Identity", {1, 0, 0}, {1, 1, 0}},
        {"AttributeBegin Translate 1 0 0 AttributeEnd", {1, 0, 0}, {1, 1, 0}},
        {"TransformBegin Translate 1 0 0 TransformEnd", {1, 0, 0}, {1, 1, 0}},
        {"TransformBegin Translate 0 0 1 TransformBegin Scale 5 5 5 TransformEnd TransformEnd Translate 0 0 1",
         {1, 0, 1},
         {1, 1, 1}},
        {"Translate 4 0 0 CoordinateSystem \"hand\" Identity CoordSysTransform \"hand\"", {5, 0, 0}, {5, 1, 0}},
        // A motion block's first position is the one shown.
        {"MotionBegin [0 1] Translate 1 0 0 Translate 2 0 0 MotionEnd", {2, 0, 0}, {2, 1, 0}},
        // Written as people write RIB: comments, line breaks inside arrays, odd numbers.
        {"# move it\n\tTranslate   1.0e0\n 0 \n0  # and turn\nRotate 180 0 1 0", {0, 0, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        const StrandSet strands = gather(c.before + "\n" + kCurve);
        ASSERT_EQ(strands.strandCount(), 1u) << c.before;
        expectPoint(strands, 0, c.first[0], c.first[1], c.first[2], c.before);
        expectPoint(strands, 1, c.second[0], c.second[1], c.second[2], c.before);
    }
}

TEST_F(RibCurves, WidthGrowsWithTheScaleAndColourAndOpacityComeFromTheAttributesOrTheCurve) {
    StrandSet strands = gather("Scale 2 2 2 " + std::string(kCurve));
    EXPECT_NEAR(widths(strands)[0], 1.0f, 1e-6);
    strands = gather(
        "AttributeBegin Color [1 0 0] AttributeEnd TransformBegin Color 0 1 0 Opacity [.5 .5 .5] "
        "TransformEnd " +
        std::string(kCurve));
    // A transform block restores the transformation only.
    EXPECT_EQ(colours(strands), (std::vector<float>{0, 1, 0, 0, 1, 0}));
    EXPECT_FLOAT_EQ(opacities(strands)[0], 0.5f);
    strands = gather(
        "Curves \"linear\" [2] \"nonperiodic\" \"P\" [0 0 0 1 0 0] \"vertex color Cs\" [1 0 0 0 0 1] "
        "\"varying float width\" [0.25 0.75] \"uniform color Os\" [0.2 0.4 0.6]");
    EXPECT_EQ(colours(strands), (std::vector<float>{1, 0, 0, 0, 0, 1}));
    EXPECT_EQ(widths(strands), (std::vector<float>{0.25f, 0.75f}));
    EXPECT_NEAR(opacities(strands)[1], 0.4f, kHalfStep);
    // Without any width, a renderer's default of one.
    strands = gather("Curves \"linear\" [2] \"nonperiodic\" \"P\" [0 0 0 1 0 0]");
    EXPECT_EQ(widths(strands), (std::vector<float>{1, 1}));
}

TEST_F(RibCurves, CubicCurvesPassWhereTheirBasisPutsThem) {
    // Bezier, the default: one segment through its end control points.
    StrandSet strands = gather("Curves \"cubic\" [4] \"nonperiodic\" \"P\" [0 0 0  1 1 0  2 1 0  3 0 0]");
    ASSERT_EQ(strands.pointCount(), 2u);
    expectPoint(strands, 1, 3, 0, 0, "bezier end");
    // Catmull-rom with step 1 passes through every control point but the outer two.
    strands = gather(
        "Basis \"catmull-rom\" 1 \"catmull-rom\" 1\n"
        "Curves \"cubic\" [6] \"nonperiodic\" \"P\" [0 0 0 0 0 0 1 0 0 2 1 0 3 0 0 3 0 0] "
        "\"width\" [1 2 3 4]");
    ASSERT_EQ(strands.pointCount(), 4u);
    expectPoint(strands, 2, 2, 1, 0, "catmull-rom");
    EXPECT_EQ(widths(strands), (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(strands.smooth, (std::vector<std::uint8_t>{1}));
    // B-spline, given as a matrix: the curve starts at (P0 + 4 P1 + P2) / 6. Curves run
    // along v, so the second basis is theirs.
    strands = gather(
        "Basis \"bezier\" 3 [-1 3 -3 1 3 -6 3 0 -3 0 3 0 1 4 1 0] 1\n"
        "Curves \"cubic\" [4] \"nonperiodic\" \"P\" [0 0 0 6 0 0 12 6 0 18 0 0]");
    // The matrix above is six times the basis, which the file is free to give.
    expectPoint(strands, 0, 36, 6, 0, "b-spline as given");
    // A closed linear curve comes back to its start.
    strands = gather("Curves \"linear\" [3] \"periodic\" \"P\" [0 0 0 1 0 0 0 1 0]");
    ASSERT_EQ(strands.pointCount(), 4u);
    expectPoint(strands, 3, 0, 0, 0, "closed");
    EXPECT_EQ(strands.smooth, (std::vector<std::uint8_t>{0}));
}

TEST_F(RibCurves, ArchivesAndObjectInstancesAreExpandedUnderTheTransformationInForce) {
    save("strand.rib", std::string(kCurve) + "\n");
    const StrandSet strands = gather("Option \"searchpath\" \"archive\" [\"" + folder +
                                     "\"]\n"
                                     "AttributeBegin Translate 0 0 5 ReadArchive \"strand.rib\" AttributeEnd\n"
                                     "AttributeBegin Translate 0 0 7 Procedural \"DelayedReadArchive\" [\"" +
                                     folder +
                                     "/strand.rib\"] [-9 9 -9 9 -9 9] AttributeEnd\n"
                                     "ObjectBegin 3 " +
                                     std::string(kCurve) +
                                     " ObjectEnd\n"
                                     "Translate 0 0 -2 ObjectInstance 3 Translate 0 0 -1 ObjectInstance 3");
    ASSERT_EQ(strands.strandCount(), 4u);
    expectPoint(strands, 0, 1, 0, 5, "archive");
    expectPoint(strands, 2, 1, 0, 7, "delayed archive");
    expectPoint(strands, 4, 1, 0, -2, "first instance");
    expectPoint(strands, 6, 1, 0, -3, "second instance");
}

// What a renderer does not draw is not drawn: the reader's own evaluation of each
// condition decides, inside archives and object definitions too; an inline archive is
// drawn where it is read, not where it is defined.
TEST_F(RibCurves, OnlyWhatARendererActsOnIsDrawn) {
    // Each curve is translated to x = 10, 20, ... after its mark; the strands drawn
    // are told apart by where they start.
    auto curveAt = [](int x) {
        return "TransformBegin Translate " + std::to_string(x) + " 0 0 " + kCurve + " TransformEnd ";
    };
    save("branches.rib", "IfBegin \"0\" " + curveAt(70) + "Else " + curveAt(80) + "IfEnd\n");
    struct Case {
        std::string world;
        std::vector<float> drawnAt;  // x of each strand's first point
    };
    const std::vector<Case> cases = {
        {"IfBegin \"0\" " + curveAt(10) + "IfEnd", {}},
        {"IfBegin \"1\" " + curveAt(10) + "IfEnd", {11}},
        {"IfBegin \"0\" " + curveAt(10) + "ElseIf \"1\" " + curveAt(20) + "Else " + curveAt(30) + "IfEnd", {21}},
        {"IfBegin \"0\" " + curveAt(10) + "Else " + curveAt(30) + "IfEnd " + curveAt(40), {31, 41}},
        {"Option \"user\" \"int pass\" [2] IfBegin \"$Option:user:pass == 2\" " + curveAt(10) + "Else " + curveAt(20) +
             "IfEnd",
         {11}},
        // An untaken branch sets nothing either: neither a transformation nor a colour.
        {"IfBegin \"0\" Translate 0 0 100 IfEnd " + curveAt(50), {51}},
        {"ObjectBegin 1 IfBegin \"0\" " + curveAt(10) + "IfEnd " + curveAt(60) + " ObjectEnd ObjectInstance 1", {61}},
        {"IfBegin \"0\" ObjectBegin 2 " + curveAt(10) + "ObjectEnd ObjectInstance 2 IfEnd", {}},
        {"Option \"searchpath\" \"archive\" [\"" + folder + "\"] ReadArchive \"branches.rib\"", {81}},
        {"IfBegin \"0\" ReadArchive \"" + folder + "/branches.rib\" IfEnd " + curveAt(90), {91}},
        {"ArchiveBegin \"inline\" " + curveAt(10) + "ArchiveEnd Translate 0 5 0 ReadArchive \"inline\"", {11}},
    };
    for (const Case& c : cases) {
        StrandSet strands;
        std::string error;
        const std::string rib = save("scene.rib", "WorldBegin\n" + c.world + "\nWorldEnd\n");
        ASSERT_EQ(hairview::readRibStrands(rib, strands, error), true) << error << "\n" << c.world;
        std::vector<float> drawnAt;
        for (std::size_t s = 0; s < strands.strandCount(); ++s)
            drawnAt.push_back(strands.points[strands.firstPoint[s]].position[0]);
        EXPECT_EQ(drawnAt, c.drawnAt) << c.world;
        EXPECT_EQ(strands.points.size(), 2 * c.drawnAt.size()) << c.world;
    }
}

// A colour of any number of samples, as ColorSamples declares them, is turned to RGB by
// its matrix: in the colour in force, and in "Cs" and "Os" of a curve of any class.
TEST_F(RibCurves, ColoursOfAnySamplesAreTurnedToRgbByTheDeclaredMatrix) {
    struct Case {
        std::string scene;
        std::vector<float> color, opacity;  // at the curve's two points
    };
    // Two samples: the first is red, the second green and blue half each.
    const std::string two = "ColorSamples [1 0 0  0 .5 .5] [1 0 0 1 0 0] ";
    const std::string curve = "Curves \"linear\" [2] \"nonperiodic\" \"P\" [0 0 0 1 0 0] ";
    const std::vector<Case> cases = {
        {two + "Color [1 0] Opacity [1 1] " + curve, {1, 0, 0, 1, 0, 0}, {2 / 3.0f, 2 / 3.0f}},
        {two + "Color 0 1 " + curve, {0, .5f, .5f, 0, .5f, .5f}, {1, 1}},
        {two + curve + "\"Cs\" [1 0  0 1]", {1, 0, 0, 0, .5f, .5f}, {1, 1}},
        {two + curve + "\"vertex color Cs\" [0 2  1 1] \"uniform color Os\" [.5 .2]",
         {0, 1, 1, 1, .5f, .5f},
         {(.5f + .1f + .1f) / 3, (.5f + .1f + .1f) / 3}},
        // One sample: grey.
        {"ColorSamples [1 1 1] [1 1 1] " + curve + "\"constant color Cs\" [.25]",
         {.25f, .25f, .25f, .25f, .25f, .25f},
         {1, 1}},
        // Samples end with the attribute block that declared them, like the colour.
        {"AttributeBegin " + two + "Color [1 0] AttributeEnd " + curve + "\"Cs\" [.1 .2 .3  .4 .5 .6]",
         {.1f, .2f, .3f, .4f, .5f, .6f},
         {1, 1}},
        // Three samples with a matrix of their own: swapped red and blue.
        {"ColorSamples [0 0 1  0 1 0  1 0 0] [0 0 1  0 1 0  1 0 0] " + curve + "\"Cs\" [1 0 0  0 0 1]",
         {0, 0, 1, 1, 0, 0},
         {1, 1}},
    };
    for (const Case& c : cases) {
        const StrandSet strands = gather(c.scene);
        ASSERT_EQ(colours(strands).size(), c.color.size()) << c.scene;
        for (std::size_t i = 0; i < c.color.size(); ++i)
            EXPECT_NEAR(colours(strands)[i], c.color[i], kHalfStep) << c.scene;
        ASSERT_EQ(opacities(strands).size(), c.opacity.size()) << c.scene;
        for (std::size_t i = 0; i < c.opacity.size(); ++i)
            EXPECT_NEAR(opacities(strands)[i], c.opacity[i], kHalfStep) << c.scene;
    }
}

TEST_F(RibCurves, PointsPastTheLimitStopTheReadingWithAProblem) {
    StrandSet strands;
    std::string error;
    const std::string rib = save("many.rib", "WorldBegin\n" + std::string(kCurve) + "\n" + kCurve + "\nWorldEnd\n");
    EXPECT_TRUE(hairview::readRibStrands(rib, strands, error, 4)) << error;
    EXPECT_FALSE(hairview::readRibStrands(rib, strands, error, 3));
    EXPECT_NE(error.find("more than 3 points"), std::string::npos) << error;
}

}  // namespace
