// Handles that do not describe the geometry at hand, from a stored shape or from the
// host: no array is walked by a count it does not hold, and such a strand keeps its form.
#include "ShaperTestSupport.h"
#include "StoredShape.h"
#include "platform/hairsystem/ByteBufferStream.h"
#include "platform/hairsystem/ParameterTable.h"

namespace {

using hairsystem::PrototypeMesh;

constexpr int32_t kPerPoint = AttributeHandle::kPerPoint;
constexpr int32_t kPerFaceVertex = AttributeHandle::kPerFaceVertex;

class HandleFitTest : public ShaperTest {
  protected:
    // A created shape's record with other "P" and "N" handles, loaded back as a host
    // loads a stored scene.
    hairsystem::ShapePtr storedWith(const AttributeHandle& points, const AttributeHandle& normals) {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(unitShape(3)->save(bytes));
        StoredShape stored = parseStoredShape(bytes);
        stored.handles[11] = points;
        stored.handles[12] = normals;
        hairsystem::ByteBufferStream stream(storedBytes(stored));
        return hairsystem::ShapePtr(library->deformer().loadShape(&stream, nullptr));
    }

    void bend(zo::IShape& shape, PrototypeGeometry& strand) {
        hairsystem::StrandValues values = neutralValues();
        values.setFloat("baseCurl", 0.9f);
        library->deformer().deform(&shape, &values, &strand);
    }
};

// Three points with a normal each, under two triangles: six face-vertices.
PrototypeMesh normalsPerPoint() {
    PrototypeMesh mesh;
    mesh.points = {{0.1f, 0.2f, 0}, {0, 0.5f, 0.1f}, {0.1f, 0.9f, 0}};
    mesh.normals = {{1, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    mesh.faceVertexPoints = {0, 1, 2, 2, 1, 0};
    mesh.faceSizes = {3, 3};
    return mesh;
}

// Four points, one of them in no face, and a normal for each of three face-vertices.
PrototypeMesh normalsPerFaceVertex() {
    PrototypeMesh mesh;
    mesh.points = {{0.1f, 0.2f, 0}, {0, 0.5f, 0.1f}, {0.1f, 0.9f, 0}, {0, 1, 0}};
    mesh.normals = {{1, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    mesh.normalDetail = kPerFaceVertex;
    mesh.faceVertexPoints = {0, 1, 2};
    mesh.faceSizes = {3};
    return mesh;
}

TEST_F(HandleFitTest, StoredHandlesThatDoNotFitTheStrandLeaveWhatTheyNameAlone) {
    struct Case {
        const char* what;
        AttributeHandle points;
        AttributeHandle normals;
        PrototypeMesh strand;
        bool pointsMove;
    };
    const Case cases[] = {
        {"normals said to be per face-vertex, held per point",
         {0, kPerPoint, 4, "P"},
         {1, kPerFaceVertex, 4, "N"},
         normalsPerPoint(),
         true},
        {"normals said to be per point, held per face-vertex",
         {0, kPerPoint, 4, "P"},
         {1, kPerPoint, 4, "N"},
         normalsPerFaceVertex(),
         true},
    };
    for (const Case& c : cases) {
        hairsystem::ShapePtr shape = storedWith(c.points, c.normals);
        ASSERT_TRUE(shape) << c.what;
        PrototypeMesh strand = c.strand;
        bend(*shape, strand);
        EXPECT_EQ(!sameBits(strand.points, c.strand.points), c.pointsMove) << c.what;
        EXPECT_TRUE(sameBits(strand.normals, c.strand.normals)) << c.what;
    }
    // Points named as the normals, or not one per point, are never what createShape
    // keeps: such a record does not load at all.
    EXPECT_FALSE(storedWith({0, kPerPoint, 4, "N"}, {}));
    EXPECT_FALSE(storedWith({0, kPerFaceVertex, 4, "P"}, {}));
}

// A host that keeps "P" once per face-vertex, for fewer face-vertices than points, and
// answers a handle only by name and detail together. A guard follows the data.
struct PointsPerFaceVertex : PrototypeGeometry {
    static constexpr Vec3f kGuard{7, 7, 7};
    std::vector<Vec3f> data = {{0, 0.5f, 0}, {0.1f, 1, 0}, kGuard};

    int32_t pointCount() override { return 3; }
    int32_t faceVertexCount() override { return 2; }
    int32_t faceVertexPoint(int32_t faceVertex) override { return faceVertex; }
    AttributeHandle findAttribute(const char* name, int32_t kind) override { return {0, kPerFaceVertex, kind, name}; }
    float* attributeData(const AttributeHandle& handle) override {
        const bool held = handle.name == "P" && handle.detail == kPerFaceVertex;
        return held ? &data[0].x : nullptr;
    }
};

// Points are walked once per point: points held any other way are neither scaled nor bent.
TEST_F(HandleFitTest, PointsHeldOtherThanPerPointAreNeverWalked) {
    PointsPerFaceVertex prototype;
    hairsystem::ParameterTable parameters;
    float bound[6] = {};
    EXPECT_EQ(library->deformer().createShape(&parameters, &prototype, bound), nullptr);
    EXPECT_EQ(prototype.data[1].y, 1.0f);

    EXPECT_FALSE(storedWith({0, kPerFaceVertex, 4, "P"}, {}));
}

}  // namespace
