/*
 * Checks what createShape accepts, what it changes and what it leaves alone when it refuses. A
 * test fills a mesh, passes it through the fixture's create together with a Created, then inspects
 * the mesh, the bound, the declared parameters and the shape. The mesh is scaled in place, so
 * expected points are read from the same object that was passed in. A shape's length, tolerance
 * and handles are read through storedShapeOf.
 */
#include <climits>
#include <cmath>

#include "ShaperTestSupport.h"
#include "StoredShape.h"
#include "platform/hairsystem/ParameterTable.h"
#include "shaper/host/AttributeKind.h"

namespace {

using hairsystem::ParameterTable;
using hairsystem::PrototypeMesh;
using hairsystem::ShapePtr;

// The table keeps the address of the shape's tolerance, so setInt is valid only while the shape
// lives. The -9 fill differs from every bound expected here, which shows whether createShape wrote
// to it.
struct Created {
    ParameterTable parameters;
    ShapePtr shape;
    float bound[6] = {-9, -9, -9, -9, -9, -9};
};

class CreateShapeTest : public ShaperTest {
  protected:
    void create(Created& created, PrototypeGeometry& prototype) {
        created.shape.reset(library->deformer().createShape(&created.parameters, &prototype, created.bound));
    }
};

// The bound is a cube about the origin, lowest corner first, because scaling yields a single
// extent for all three axes.
void expectBound(const float* bound, float m) {
    const float expected[6] = {-m, -m, -m, m, m, m};
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(bound[i], expected[i]) << i;
}

TEST_F(CreateShapeTest, ScalesByTheLargestAbsoluteHeight) {
    PrototypeMesh prototype;
    // The largest absolute height is 2, from the point below the root, so the scale is 0.5. The z
    // of -3 becomes -1.5 and sets the extent.
    prototype.points = {{1, -2, 0.5f}, {0.2f, 1.5f, -3}, {0, 0, 0}};
    Created created;
    create(created, prototype);
    ASSERT_TRUE(created.shape);
    expectNear(prototype.points[0], {0.5f, -1, 0.25f});
    expectNear(prototype.points[1], {0.1f, 0.75f, -1.5f});
    expectNear(prototype.points[2], {0, 0, 0});
    expectBound(created.bound, 1.5f);
    EXPECT_EQ(storedShapeOf(library->deformer(), created.shape.get()).length, 1.0f);
}

TEST_F(CreateShapeTest, BoundCoversTheWidestCoordinateNotJustTheHeight) {
    PrototypeMesh prototype;
    // Height 1 leaves the scale at 1, while x gives an extent of 3; a bound taken from the height
    // would leave this point outside.
    prototype.points = {{3, 1, 0}};
    Created created;
    create(created, prototype);
    ASSERT_TRUE(created.shape);
    expectNear(prototype.points[0], {3, 1, 0});
    expectBound(created.bound, 3.0f);
}

TEST_F(CreateShapeTest, DeclaresItsParametersInOrder) {
    PrototypeMesh prototype;
    prototype.points = {{0, 1, 0}};
    Created created;
    create(created, prototype);
    ASSERT_TRUE(created.shape);

    ASSERT_EQ(created.parameters.intParameters().size(), 1u);
    const ParameterTable::IntParameter& tolerance = created.parameters.intParameters()[0];
    EXPECT_EQ(tolerance.name, "tolerance");
    EXPECT_EQ(tolerance.defaultValue, 10);
    EXPECT_EQ(tolerance.lowest, 2);
    EXPECT_EQ(tolerance.highest, 20);
    // The address handed over is the shape's own: what the host writes there is what
    // the shape holds.
    created.parameters.setInt("tolerance", 13);
    const StoredShape stored = storedShapeOf(library->deformer(), created.shape.get());
    EXPECT_EQ(stored.tolerance, 13);

    struct Expected {
        const char* name;
        int32_t kind;
        const char* defaultString;
    };
    // Compared by index, so order counts: twist comes before inclination here, unlike in the
    // fields of Shape.
    const Expected expected[] = {
        {"transforms", AttributeKind::kMatrixList, "0 0 0"},
        {"parameters", AttributeKind::kFloatList, "0 0 0"},
        {"polar", AttributeKind::kFloat, "0 0 1"},
        {"twist", AttributeKind::kFloat, "0 0 2"},
        {"inclination", AttributeKind::kFloat, "0 0 1"},
        {"baseCurl", AttributeKind::kFloat, "0.5 0 1"},
        {"tipCurl", AttributeKind::kFloat, "0.5 0 1"},
        {"baseWidth", AttributeKind::kFloat, "1 0 1"},
        {"tipWidth", AttributeKind::kFloat, "1 0 1"},
        {"U", AttributeKind::kFloat, "0 0 1"},
        {"V", AttributeKind::kFloat, "0 0 1"},
    };
    const auto& declared = created.parameters.attributes();
    // Must stop the test on a mismatch, since the loop indexes both lists by the declared count.
    ASSERT_EQ(declared.size(), std::size(expected));
    for (size_t i = 0; i < declared.size(); ++i) {
        EXPECT_EQ(declared[i].handle.name, expected[i].name);
        EXPECT_EQ(declared[i].kind, expected[i].kind) << expected[i].name;
        EXPECT_EQ(declared[i].defaultString, expected[i].defaultString) << expected[i].name;
        // The shape keeps exactly the handle the host returned (the stream lists the
        // parameters in the order they are declared).
        EXPECT_TRUE(sameHandle(stored.handles[i], declared[i].handle)) << expected[i].name;
    }
    // Entries 0 to 10 are the declared parameters; the point and normal handles follow them.
    EXPECT_TRUE(sameHandle(stored.handles[11], prototype.findAttribute("P", AttributeKind::kGeometryVector)));
    EXPECT_TRUE(sameHandle(stored.handles[12], prototype.findAttribute("N", AttributeKind::kGeometryVector)));
}

// Stands for a host whose prototype claims points but hands out no point data.
struct PointsWithoutData : PrototypeGeometry {
    int32_t pointCount() override { return 3; }
    int32_t faceVertexCount() override { return 0; }
    int32_t faceVertexPoint(int32_t) override { return 0; }
    // Detail 2 is kPerPoint and the name is echoed, so the handles for P and N differ and the null
    // data is left as the reason to refuse.
    AttributeHandle findAttribute(const char* name, int32_t) override { return {0, 2, 0, name}; }
    float* attributeData(const AttributeHandle&) override { return nullptr; }
};

// Nothing to scale to unit height: refused before anything is scaled, declared or
// written into the bound.
TEST_F(CreateShapeTest, RefusesPrototypesWithoutHeight) {
    PrototypeMesh empty;
    PrototypeMesh flat;
    flat.points = {{1, 0, 0}, {0, 0, -2}};
    PrototypeMesh endless;
    // The inverse of infinity is 0, a finite scale, so checking the scale alone would not catch
    // this height.
    endless.points = {{0, INFINITY, 0}};
    // A height whose inverse is no float: every scaled point would be infinite or NaN.
    PrototypeMesh tiny;
    // The inverse of 1e-39 is 1e39, above the largest float of about 3.4e38.
    tiny.points = {{0, 1e-39f, 0}, {0.5f, 0, 0}, {0, 0, 1}};
    // Scaled to unit height, the widest point would leave the floats.
    PrototypeMesh wide;
    // Height 0.5 gives scale 2, and 6e38 overflows.
    wide.points = {{3e38f, 0.5f, 0}};
    PrototypeMesh notANumber;
    // std::max drops a NaN given as its second argument, so height and widest both stay 1; only
    // the per-coordinate finite check refuses this mesh.
    notANumber.points = {{0, 1, 0}, {std::nanf(""), 0.5f, 0}};
    PointsWithoutData noData;
    PrototypeGeometry* const cases[] = {&empty, &flat, &endless, &tiny, &wide, &notANumber, &noData};
    for (PrototypeGeometry* prototype : cases) {
        Created created;
        create(created, *prototype);
        EXPECT_FALSE(created.shape);
        EXPECT_TRUE(created.parameters.intParameters().empty());
        EXPECT_TRUE(created.parameters.attributes().empty());
        EXPECT_EQ(created.bound[0], -9.0f);
    }
    // Unchanged coordinates show that the scale is judged before any point is multiplied.
    EXPECT_EQ(flat.points[1].z, -2.0f);
    EXPECT_EQ(tiny.points[1].x, 0.5f);

    std::string error;
    EXPECT_FALSE(hairsystem::PrototypeShape::create(*library, flat, 10, error));
    EXPECT_FALSE(error.empty());
}

// Deformers hold nothing, so a shape may be used and outlive any of them.
TEST_F(CreateShapeTest, ShapesAreSharedByAllDeformers) {
    PrototypeMesh prototype;
    prototype.points = {{0, 1, 0}};
    Created created;
    create(created, prototype);
    ASSERT_TRUE(created.shape);
    created.parameters.setInt("tolerance", 3);

    hairsystem::StrandValues values = neutralValues();
    // A curl of 0.5 is straight. With three frames, 0.9 turns the first segment by (2 * 0.9 - 1) /
    // 2 = 0.4 times pi, or 72 degrees.
    values.setFloat("baseCurl", 0.9f);
    PrototypeMesh first;
    first.points = {{0.1f, 0.7f, 0}};
    // Copied before the first deform, which works in place; a later copy would be bent twice.
    PrototypeMesh second = first;
    library->deformer().deform(created.shape.get(), &values, &first);
    zo::IDeformer* other = library->newDeformer();
    other->deform(created.shape.get(), &values, &second);
    other->release();
    EXPECT_TRUE(sameBits(first.points, second.points));
}

}  // namespace
