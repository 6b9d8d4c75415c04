/*
 * Checks the host-side pieces the plug-in talks to, each on its own: the byte stream, the mesh's
 * attribute lookup, the parameter table and the library loader. No shaper plug-in has to be
 * present, since the one load attempted is expected to fail.
 */
#include <gtest/gtest.h>

#include "platform/hairsystem/ByteBufferStream.h"
#include "platform/hairsystem/ParameterTable.h"
#include "platform/hairsystem/PrototypeMesh.h"
#include "platform/hairsystem/ShaperLibrary.h"

namespace {

using namespace hairsystem;

// Round trip through two streams: the default constructor writes, the one taking bytes reads.
TEST(ByteBufferStreamTest, ReadsBackWhatWasWrittenAndReportsAShortRead) {
    ByteBufferStream out;
    EXPECT_FALSE(out.isReading());
    int32_t a = -7;
    char c = 'x';
    EXPECT_TRUE(out.transfer(&a, 4));
    EXPECT_TRUE(out.transfer(&c, 1));
    // A negative size is refused and adds nothing, so the count below is 4 + 1 = 5 bytes.
    EXPECT_FALSE(out.transfer(&c, -1));
    ASSERT_EQ(out.bytes().size(), 5u);

    ByteBufferStream in(out.bytes());
    EXPECT_TRUE(in.isReading());
    int32_t b = 0;
    char d = 0;
    EXPECT_TRUE(in.transfer(&b, 4));
    EXPECT_TRUE(in.transfer(&d, 1));
    EXPECT_EQ(b, -7);
    EXPECT_EQ(d, 'x');
    int32_t beyond = 99;
    // All 5 bytes are used up, so this read fails, zeroes its destination and leaves the position
    // at 5.
    EXPECT_FALSE(in.transfer(&beyond, 4));
    EXPECT_EQ(beyond, 0);  // never left holding stale bytes
    EXPECT_EQ(in.position(), 5u);
}

// A handle taken from one mesh must work on its copies, as a strand is a copy of the prototype the
// handles were found on.
TEST(PrototypeMeshTest, AttributesResolveByNameOnEveryCopy) {
    PrototypeMesh mesh;
    mesh.points = {{1, 2, 3}};
    const AttributeHandle points = mesh.findAttribute("P", 4);
    const AttributeHandle normals = mesh.findAttribute("N", 4);
    EXPECT_EQ(normals.index, -1);  // none given
    EXPECT_EQ(mesh.attributeData(normals), nullptr);

    PrototypeMesh copy = mesh;
    copy.normals = {{0, 0, 1}};
    copy.normalDetail = AttributeHandle::kPerFaceVertex;
    // One face-vertex to match the one normal; without it the per-face-vertex count would be 0 and
    // the lookup null.
    copy.faceVertexPoints = {0};
    EXPECT_EQ(copy.attributeData(points)[2], 3.0f);
    EXPECT_EQ(copy.findAttribute("N", 4).detail, AttributeHandle::kPerFaceVertex);
    EXPECT_EQ(copy.attributeData(copy.findAttribute("N", 4))[2], 1.0f);
    EXPECT_EQ(PrototypeMesh().attributeData(points), nullptr);
}

// A handle names an array and says how many elements it holds; an array is handed out
// only when both are true of this mesh.
TEST(PrototypeMeshTest, HandlesResolveByNameAndDetailTogether) {
    PrototypeMesh perPoint;
    perPoint.points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    perPoint.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    // Six face-vertices against three points, so a normals array can fit one detail but not the
    // other.
    perPoint.faceVertexPoints = {0, 1, 2, 2, 1, 0};
    PrototypeMesh perFaceVertex = perPoint;
    perFaceVertex.normals.resize(6, {0, 0, 1});
    perFaceVertex.normalDetail = AttributeHandle::kPerFaceVertex;
    PrototypeMesh miscounted = perPoint;
    // Two normals remain for three points, so even the matching detail must give null.
    miscounted.normals.pop_back();

    constexpr int32_t kPoint = AttributeHandle::kPerPoint, kFaceVertex = AttributeHandle::kPerFaceVertex;
    struct Case {
        PrototypeMesh* mesh;
        AttributeHandle handle;
        const Vec3f* expected;
    };
    // The expected pointers are taken after the meshes are complete, because resize and pop_back
    // change the arrays they point into.
    const Case cases[] = {
        {&perPoint, {0, kPoint, 4, "P"}, perPoint.points.data()},
        {&perPoint, {1, kPoint, 4, "N"}, perPoint.normals.data()},
        {&perPoint, {1, kFaceVertex, 4, "N"}, nullptr},
        {&perPoint, {0, kFaceVertex, 4, "P"}, nullptr},
        {&perPoint, {0, 1, 4, "P"}, nullptr},
        {&perFaceVertex, {1, kFaceVertex, 4, "N"}, perFaceVertex.normals.data()},
        {&perFaceVertex, {1, kPoint, 4, "N"}, nullptr},
        {&miscounted, {1, kPoint, 4, "N"}, nullptr},
    };
    for (const Case& c : cases) {
        // Compares addresses, not contents: the mesh must hand out its own array, since the
        // plug-in bends points in place.
        EXPECT_EQ(c.mesh->attributeData(c.handle), reinterpret_cast<const float*>(c.expected))
            << c.handle.name << " detail " << c.handle.detail;
    }
}

// setInt must write through the declared address, so kept changes from 0 to 6. Attribute indices
// count from 0 in order of declaration, and the int declared earlier does not use one up.
TEST(ParameterTableTest, WritesIntsWhereTheDeclarerKeepsThem) {
    ParameterTable table;
    int32_t kept = 0;
    table.declareInt(&kept, "tolerance", 0, 10, 2, 20);
    EXPECT_TRUE(table.setInt("tolerance", 6));
    EXPECT_EQ(kept, 6);
    EXPECT_FALSE(table.setInt("other", 1));
    const AttributeHandle first = table.declareAttribute("polar", 3, 0, "0 0 1");
    const AttributeHandle second = table.declareAttribute("twist", 3, 0, "0 0 2");
    EXPECT_EQ(first.index, 0);
    EXPECT_EQ(second.index, 1);
    EXPECT_EQ(second.name, "twist");
}

TEST(ShaperLibraryTest, MissingLibraryIsAOneLineError) {
    std::string error;
    EXPECT_FALSE(ShaperLibrary::open(error, "NoSuchShaper.dll"));
    EXPECT_NE(error.find("NoSuchShaper.dll"), std::string::npos);
    // Callers print the reason as a single line, so it may hold no line break.
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

}  // namespace
