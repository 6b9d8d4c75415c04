/*
 * Checks the vector, quaternion and matrix helpers against small results worked out by hand.
 * Vectors are rows multiplied from the left, which decides both the sense of a rotation and the
 * place of a translation, and several cases exist to hold that convention fixed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "shaper/math/Quat.h"

namespace {

constexpr float kHalfPi = 1.5707963267948966f;

void expectNear(const Vec3f& actual, const Vec3f& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-6f);
    EXPECT_NEAR(actual.y, expected.y, 1e-6f);
    EXPECT_NEAR(actual.z, expected.z, 1e-6f);
}

Vec3f rotate(const Vec3f& v, const Vec3f& axis, float angle) {
    return transformPoint(v, rotationMatrix(quatFromAxisAngle(axis, angle)));
}

// The zero vector has no direction, and dividing by its length would give NaN. The other case is
// the 3-4-5 triangle, with length 5.
TEST(MathTest, NormaliseLeavesZeroAloneAndScalesOthersToUnitLength) {
    expectNear(normalise(Vec3f{0, 0, 0}), {0, 0, 0});
    expectNear(normalise(Vec3f{0, 3, 4}), {0, 0.6f, 0.8f});
    Vec3f v{0, 3, 4};
    normaliseInPlace(v);
    expectNear(v, {0, 0.6f, 0.8f});
}

TEST(MathTest, NoTurnAndNoAxisBothGiveTheIdentity) {
    const Quatf noTurn = quatFromAxisAngle(Vec3f{0.3f, -2, 5}, 0.0f);
    EXPECT_EQ(noTurn.x, 0.0f);
    EXPECT_EQ(noTurn.y, 0.0f);
    EXPECT_EQ(noTurn.z, 0.0f);
    EXPECT_EQ(noTurn.w, 1.0f);

    const Quatf noAxis = quatFromAxisAngle(Vec3f{0, 0, 0}, 1.2f);
    EXPECT_EQ(noAxis.x, 0.0f);
    // The quaternion holds half the angle, 1.2 / 2 = 0.6. Without an axis its length is about
    // 0.825 instead of 1, yet the matrix below must be the exact identity and not one scaled by
    // it.
    EXPECT_FLOAT_EQ(noAxis.w, std::cos(0.6f));

    for (const Quatf& q : {noTurn, noAxis}) {
        const Matrix4f m = rotationMatrix(q);
        for (int r = 0; r < 4; ++r) {
            EXPECT_EQ(m.rows[r].x, kIdentity4f.rows[r].x);
            EXPECT_EQ(m.rows[r].y, kIdentity4f.rows[r].y);
            EXPECT_EQ(m.rows[r].z, kIdentity4f.rows[r].z);
            EXPECT_EQ(m.rows[r].w, kIdentity4f.rows[r].w);
        }
    }
}

TEST(MathTest, RowVectorRotationTurnsTheOtherWay) {
    expectNear(rotate({1, 0, 0}, {0, 0, 1}, kHalfPi), {0, -1, 0});
    expectNear(rotate({0, 1, 0}, {0, 0, 1}, kHalfPi), {1, 0, 0});
}

// The closed form v cos(a) - (n x v) sin(a) + n (n.v)(1 - cos(a)) is an independent
// statement of the same rotation, for axes of any length.
TEST(MathTest, RotationMatchesTheClosedFormForAnyAxis) {
    struct Case {
        Vec3f v, axis;
        float angle;
    };
    const Case cases[] = {
        {{1, 2, 3}, {0, 1, 0}, 0.7f}, {{-0.5f, 0.25f, 2}, {3, 0, 4}, -2.1f}, {{0.1f, -1, 0.3f}, {1, 1, 1}, 3.0f}};
    for (const Case& c : cases) {
        const Vec3f n = normalise(c.axis);
        const float cs = std::cos(c.angle);
        const float sn = std::sin(c.angle);
        // The cross term is subtracted, where the usual column-vector formula adds it, because a
        // row vector turns the other way.
        const Vec3f expected = c.v * cs - cross(n, c.v) * sn + n * (dot(n, c.v) * (1 - cs));
        const Vec3f actual = rotate(c.v, c.axis, c.angle);
        EXPECT_NEAR(actual.x, expected.x, 1e-5f);
        EXPECT_NEAR(actual.y, expected.y, 1e-5f);
        EXPECT_NEAR(actual.z, expected.z, 1e-5f);
    }
}

TEST(MathTest, TranslationMovesPointsButNotDirections) {
    Matrix4f m = kIdentity4f;
    m.rows[3] = {4, -5, 6, 1};
    expectNear(transformPoint(Vec3f{1, 2, 3}, m), {5, -3, 9});
    expectNear(transformDirection(Vec3f{1, 2, 3}, m), {1, 2, 3});
}

TEST(MathTest, RowsAreTheImagesOfTheAxes) {
    const Matrix4f m{{{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}, {10, 11, 12, 1}}};
    // Row 1 plus the translation row: 4 + 10, 5 + 11, 6 + 12. A direction leaves the translation
    // out, so (1, 0, 1) gives row 0 plus row 2; a transposed matrix would give (4, 10, 16) there.
    expectNear(transformPoint(Vec3f{0, 1, 0}, m), {14, 16, 18});
    expectNear(transformDirection(Vec3f{1, 0, 1}, m), {8, 10, 12});
}

}  // namespace
