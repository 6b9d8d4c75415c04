/*
 * Bends small sets of points with shapes from the shaper and compares the outcome with positions
 * worked out by hand, or bit for bit with a second run. Each test starts from neutral values,
 * changes just those under study, and lets a shape rewrite a strand in place. Between them the
 * tests pin how a point finds its two frames and their blend, how normals follow their points, and
 * which input leaves a strand as it was.
 */
#include <climits>
#include <cmath>
#include <thread>

#include "ShaperTestSupport.h"

namespace {

using hairsystem::PrototypeMesh;
using hairsystem::StrandValues;

class DeformTest : public ShaperTest {};

// Points are row vectors, so the offset stands in the fourth row and (0, 0, 0) goes to t.
Matrix4f translation(const Vec3f& t) {
    Matrix4f m = kIdentity4f;
    m.rows[3] = {t.x, t.y, t.z, 1};
    return m;
}

// Points spread over and beyond the strand, normals of unit length in every direction.
PrototypeMesh samplePrototype() {
    PrototypeMesh mesh;
    for (int i = 0; i < 40; ++i) {
        const float a = 0.7f * static_cast<float>(i);
        // Heights run from -0.2 to -0.2 + 39 * 0.035 = 1.165, so some points lie below the root at
        // 0 and some above the tip at 1, where no segment encloses them.
        mesh.points.push_back({0.2f * std::cos(a), -0.2f + 0.035f * static_cast<float>(i), 0.2f * std::sin(a)});
        mesh.normals.push_back(normalise(Vec3f{std::cos(a), 0.3f, std::sin(a)}));
    }
    return mesh;
}

TEST_F(DeformTest, NeutralValuesLeaveTheStrandAsItIs) {
    // 2 and 20 are the ends of the range a frame count is held to, so the shortest and the longest
    // chain are both tried.
    for (int32_t frames : {2, 3, 10, 20}) {
        auto shape = unitShape(frames);
        PrototypeMesh strand = samplePrototype();
        // shapeStrand writes into the strand it is given, so the comparison needs an untouched
        // copy.
        const PrototypeMesh before = strand;
        StrandValues values = neutralValues();
        PrimitiveVariableMap variables;
        shape->shapeStrand(values, strand, variables);
        for (size_t i = 0; i < strand.points.size(); ++i) {
            expectNear(strand.points[i], before.points[i]);
            expectNear(strand.normals[i], before.normals[i]);
        }
    }
}

// A full inclination is a quarter turn about z that takes y to x and x to -y: height 0.5 becomes
// (0.5, 0, 0) and the side offset 0.1 becomes (0, -0.1, 0).
TEST_F(DeformTest, FullInclinationLaysTheStrandOnItsSide) {
    auto shape = unitShape(2);
    StrandValues values = neutralValues();
    values.setFloat("inclination", 1.0f);
    const auto bent = bend(*shape, values, {{0, 0.5f, 0}, {0.1f, 0, 0}, {0.1f, -0.2f, 0.3f}});
    expectNear(bent[0], {0.5f, 0, 0});
    expectNear(bent[1], {0, -0.1f, 0});
    // Below the root: height 0, and the offset below the root frame is kept.
    expectNear(bent[2], {-0.2f, -0.1f, 0.3f});
}

// With curl 1 at both ends each frame is turned a quarter further than the one before. The three
// frames stand at (0, 0, 0), (0.5, 0, 0) and (0.5, -0.5, 0), turned by 0, 90 and 180 degrees.
TEST_F(DeformTest, FullCurlCarriesPointsWithTheirFrames) {
    auto shape = unitShape(3);
    StrandValues values = neutralValues();
    values.setFloat("baseCurl", 1.0f);
    values.setFloat("tipCurl", 1.0f);
    // For the last point, frame 0 keeps (0, 0.25, 0), while frame 1 sees it 0.25 below its rest
    // height of 0.5 and puts it at (0.25, 0, 0).
    const auto bent = bend(*shape, values, {{0.1f, 0, 0}, {0.1f, 0.5f, 0}, {0.1f, 1, 0}, {0, 0.25f, 0}});
    expectNear(bent[0], {0.1f, 0, 0});
    // Exactly at the inner frame: segment 1 with weight 0, placed by frame 1 alone.
    expectNear(bent[1], {0.5f, -0.1f, 0});
    // The tip goes with frame 2, whose half turn makes the side offset 0.1 into -0.1, counted from
    // (0.5, -0.5, 0).
    expectNear(bent[2], {0.4f, -0.5f, 0});
    // Halfway between two frames: the blend of where each frame would put it.
    expectNear(bent[3], {0.125f, 0.125f, 0});
}

TEST_F(DeformTest, WidthScalesTheCrossSectionOnly) {
    auto shape = unitShape(10);
    StrandValues values = neutralValues();
    values.setFloat("baseWidth", 0.5f);
    values.setFloat("tipWidth", 0.5f);
    const PrototypeMesh before = samplePrototype();
    const auto bent = bend(*shape, values, before.points);
    for (size_t i = 0; i < bent.size(); ++i) {
        const Vec3f& p = before.points[i];
        expectNear(bent[i], {0.5f * p.x, p.y, 0.5f * p.z});
    }
}

// Frames from the host replace the generated chain and its count. Rest heights assume
// even spacing (frame 1 of three rests at 0.5) while the positions choose the segment.
TEST_F(DeformTest, HostFramesAndPositionsTakeOver) {
    auto shape = unitShape(7);
    StrandValues values = neutralValues();
    values.setFloat("inclination", 1.0f);  // ignored along with "tolerance"
    values.setMatrices("transforms", {kIdentity4f, translation({1, 2, 3}), translation({-1, 0, 5})});
    values.setFloats("parameters", {0, 0.2f, 1});
    const auto bent = bend(*shape, values, {{0, 0.5f, 0}, {0, 1.5f, 0}, {0.5f, 0.1f, 0}});
    // Height 0.5 lies between the positions 0.2 and 1, at weight 0.3 / 0.8 = 0.375. Frame 1 rests
    // at 0.5 and puts the point at (1, 2, 3); frame 2 rests at 1 and puts it at (-1, -0.5, 5). For
    // x the blend is 0.625 * 1 - 0.375 * 1 = 0.25.
    expectNear(bent[0], {0.25f, 1.0625f, 3.75f});
    // Above the last position frame 2 counts alone, and the 0.5 beyond its rest height is kept.
    expectNear(bent[1], {-1, 0.5f, 5});
    // Weight 0.1 / 0.2 = 0.5 between (0.5, 0.1, 0) from frame 0 and (1.5, 1.6, 3) from frame 1.
    expectNear(bent[2], {1.0f, 0.85f, 1.5f});
}

// A host chain that breaks its rules gives nothing sound to bend along; the strand
// keeps the prototype's form rather than reading past the lists.
TEST_F(DeformTest, BrokenHostChainsLeaveTheStrandAlone) {
    // None of these is the identity, so a strand moved by even one of them would differ from its
    // copy.
    const std::vector<Matrix4f> three = {translation({1, 0, 0}), translation({2, 0, 0}), translation({3, 0, 0})};
    struct Case {
        const char* what;
        std::vector<Matrix4f> frames;
        std::vector<float> positions;
    };
    // The NaN has a case of its own because it compares false with its neighbours either way,
    // unlike the plain step down from 0.7 to 0.4.
    const Case cases[] = {
        {"fewer positions than frames", three, {0, 1}},
        {"no positions", three, {}},
        {"more positions than frames", three, {0, 0.5f, 1, 2}},
        {"a single frame", {translation({1, 0, 0})}, {0}},
        {"positions out of order", three, {0, 0.7f, 0.4f}},
        {"a position that is not a number", three, {0, std::nanf(""), 1}},
    };
    auto shape = unitShape(10);
    const PrototypeMesh before = samplePrototype();
    for (const Case& c : cases) {
        StrandValues values = neutralValues();
        values.setMatrices("transforms", c.frames);
        values.setFloats("parameters", c.positions);
        PrototypeMesh strand = before;
        PrimitiveVariableMap variables;
        shape->shapeStrand(values, strand, variables);
        EXPECT_TRUE(sameBits(strand.points, before.points)) << c.what;
        EXPECT_TRUE(sameBits(strand.normals, before.normals)) << c.what;
    }
}

TEST_F(DeformTest, ToleranceOutsideTheDeclaredRangeIsHeldToIt) {
    // Curl and twist are set because a neutral strand keeps its form at any frame count and would
    // hide a wrong one.
    StrandValues values = neutralValues();
    values.setFloat("baseCurl", 0.8f);
    values.setFloat("tipCurl", 0.3f);
    values.setFloat("twist", 0.7f);
    const PrototypeMesh before = samplePrototype();
    const std::pair<int32_t, int32_t> cases[] = {{INT_MIN, 2}, {0, 2}, {1, 2}, {21, 20}, {INT_MAX, 20}};
    for (const auto& [tolerance, heldTo] : cases) {
        auto reference = unitShape(heldTo);
        auto shape = unitShape(tolerance);
        EXPECT_TRUE(sameBits(bend(*shape, values, before.points), bend(*reference, values, before.points)))
            << tolerance;
    }
}

// Curl makes the two frames of a segment differ, so a normal's weight shows.
TEST_F(DeformTest, NormalsFollowTheFramesOfTheirPoint) {
    StrandValues values = neutralValues();
    values.setFloat("baseCurl", 1.0f);
    values.setFloat("tipCurl", 1.0f);
    // A quarter turn lies between neighbouring frames. At height 0.25 the normal is halfway
    // between (0, 1, 0) and (1, 0, 0), at 0.75 between (1, 0, 0) and (0, -1, 0); at unit length
    // both parts have the size sqrt(0.5).
    const float h = std::sqrt(0.5f);
    const Vec3f atQuarter{h, h, 0};
    const Vec3f atThreeQuarters{h, -h, 0};

    auto perPoint = unitShape(3, AttributeHandle::kPerPoint);
    PrototypeMesh strand;
    strand.points = {{0, 0.25f, 0}, {0, 0.75f, 0}};
    strand.normals = {{0, 1, 0}, {0, 1, 0}};
    strand.normalDetail = AttributeHandle::kPerPoint;
    PrimitiveVariableMap variables;
    perPoint->shapeStrand(values, strand, variables);
    expectNear(strand.normals[0], atQuarter);
    expectNear(strand.normals[1], atThreeQuarters);

    // Face-vertex normals are placed by their point before it moves; a face-vertex whose
    // point does not exist keeps its normal.
    auto perFaceVertex = unitShape(3, AttributeHandle::kPerFaceVertex);
    // The first call moved the points, and a point finds its frames by its height at rest.
    strand.points = {{0, 0.25f, 0}, {0, 0.75f, 0}};
    strand.normals.assign(5, Vec3f{0, 1, 0});
    strand.normalDetail = AttributeHandle::kPerFaceVertex;
    // Point 2 is one past the end and -1 lies before the start, so the last two normals have no
    // frames to follow.
    strand.faceVertexPoints = {1, 0, 1, 2, -1};
    perFaceVertex->shapeStrand(values, strand, variables);
    expectNear(strand.normals[0], atThreeQuarters);
    expectNear(strand.normals[1], atQuarter);
    expectNear(strand.normals[2], atThreeQuarters);
    expectNear(strand.normals[3], {0, 1, 0});
    expectNear(strand.normals[4], {0, 1, 0});
    expectNear(strand.points[0], {0.125f, 0.125f, 0});
}

TEST_F(DeformTest, WithoutPointDataNothingIsWritten) {
    auto shape = unitShape(4);
    StrandValues values = neutralValues();
    values.setFloat("inclination", 0.6f);
    PrototypeMesh strand;
    strand.normals = {{0, 1, 0}};
    PrimitiveVariableMap variables;
    shape->shapeStrand(values, strand, variables);
    expectNear(strand.normals[0], {0, 1, 0});
}

TEST_F(DeformTest, ManyThreadsGiveWhatOneThreadGives) {
    auto shape = unitShape(12);
    StrandValues values = neutralValues();
    values.setFloat("polar", 0.3f);
    values.setFloat("inclination", 0.4f);
    values.setFloat("baseCurl", 0.8f);
    values.setFloat("tipCurl", 0.2f);
    values.setFloat("twist", 0.7f);
    values.setFloat("tipWidth", 0.3f);
    PrototypeMesh expected = samplePrototype();
    PrimitiveVariableMap unused;
    shape->shapeStrand(values, expected, unused);

    constexpr int kThreads = 8;
    std::vector<PrototypeMesh> strands(kThreads * 20, samplePrototype());
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            StrandValues own = values;  // the host's values object is not shared between threads
            PrimitiveVariableMap variables;
            // Thread t takes strands t, t + 8, t + 16 and so on, 20 in all, so no two threads
            // write the same strand while they share the one shape.
            for (size_t i = t; i < strands.size(); i += kThreads) shape->shapeStrand(own, strands[i], variables);
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (const PrototypeMesh& strand : strands) {
        EXPECT_TRUE(sameBits(strand.points, expected.points));
        EXPECT_TRUE(sameBits(strand.normals, expected.normals));
    }
}

}  // namespace
