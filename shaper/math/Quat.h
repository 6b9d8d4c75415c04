// Rotation quaternion, scalar part last. The rotation matrix it builds holds the rows of
// the usual rotation matrix R, so a row vector times it gives R-transposed times v: the
// turn about the axis by minus the angle in the right-handed sense. Every bend of a
// strand is defined through this convention.
#pragma once

#include <cmath>

#include "shaper/math/Matrix4.h"
#include "shaper/math/Vec3.h"

template <typename T>
struct Quat {
    T x, y, z, w;
};

using Quatf = Quat<float>;

template <typename T>
Quat<T> quatFromAxisAngle(const Vec3<T>& axis, T angle) {
    const T half = angle / T(2);
    const Vec3<T> a = normalise(axis) * std::sin(half);
    return {a.x, a.y, a.z, std::cos(half)};
}

template <typename T>
constexpr Vec3<T> rotationRow0(const Quat<T>& q) {
    return {T(1) - T(2) * (q.y * q.y + q.z * q.z), T(2) * (q.x * q.y - q.z * q.w), T(2) * (q.x * q.z + q.y * q.w)};
}

template <typename T>
constexpr Vec3<T> rotationRow1(const Quat<T>& q) {
    return {T(2) * (q.x * q.y + q.z * q.w), T(1) - T(2) * (q.x * q.x + q.z * q.z), T(2) * (q.y * q.z - q.x * q.w)};
}

template <typename T>
constexpr Vec3<T> rotationRow2(const Quat<T>& q) {
    return {T(2) * (q.x * q.z - q.y * q.w), T(2) * (q.y * q.z + q.x * q.w), T(1) - T(2) * (q.x * q.x + q.y * q.y)};
}

template <typename T>
constexpr Matrix4<T> rotationMatrix(const Quat<T>& q) {
    Matrix4<T> m = kIdentity4<T>;
    const Vec3<T> rows[3] = {rotationRow0(q), rotationRow1(q), rotationRow2(q)};
    for (int i = 0; i < 3; ++i) {
        m.rows[i].x = rows[i].x;
        m.rows[i].y = rows[i].y;
        m.rows[i].z = rows[i].z;
    }
    return m;
}
