// Shared pieces of the shaper tests: the plug-in loaded by file name as the hair system
// loads it, strand values, and comparisons of points.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/hairsystem/PrototypeShape.h"
#include "platform/hairsystem/ShaperLibrary.h"

inline void expectNear(const Vec3f& actual, const Vec3f& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline bool sameBits(const std::vector<Vec3f>& a, const std::vector<Vec3f>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Vec3f)) == 0;
}

// Values that leave a generated strand straight, upright and of unit width.
inline hairsystem::StrandValues neutralValues() {
    hairsystem::StrandValues values;
    values.setFloat("polar", 0.5f);
    values.setFloat("inclination", 0.0f);
    values.setFloat("baseCurl", 0.5f);
    values.setFloat("tipCurl", 0.5f);
    values.setFloat("twist", 0.5f);
    values.setFloat("baseWidth", 1.0f);
    values.setFloat("tipWidth", 1.0f);
    return values;
}

class ShaperTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        library = hairsystem::ShaperLibrary::open(error);
        ASSERT_TRUE(library) << error;
    }

    // A shape whose prototype is already of unit height, so that strands can be given in
    // the shaper's own units. Normals of the prototype decide how strands' normals bend.
    std::unique_ptr<hairsystem::PrototypeShape> unitShape(int32_t tolerance,
                                                          int32_t normalDetail = AttributeHandle::kPerPoint) {
        hairsystem::PrototypeMesh prototype;
        prototype.points = {{0, 1, 0}, {0, 0, 0}};
        prototype.normals = {{1, 0, 0}, {1, 0, 0}};
        prototype.faceVertexPoints = {0, 1};
        prototype.normalDetail = normalDetail;
        std::string error;
        auto shape = hairsystem::PrototypeShape::create(*library, prototype, tolerance, error);
        EXPECT_TRUE(shape) << error;
        return shape;
    }

    // Bends the points (and normals) as one strand and answers the bent points.
    std::vector<Vec3f> bend(hairsystem::PrototypeShape& shape, hairsystem::StrandValues values,
                            std::vector<Vec3f> points) {
        hairsystem::PrototypeMesh strand;
        strand.points = std::move(points);
        PrimitiveVariableMap variables;
        shape.shapeStrand(values, strand, variables);
        return strand.points;
    }

    std::unique_ptr<hairsystem::ShaperLibrary> library;
};
