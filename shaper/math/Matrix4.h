// 4x4 matrix in the row-vector convention: a vector is multiplied from the left, rows
// 0 to 2 are the images of the x, y and z axes and row 3 is the translation. Matrices
// cross to the host in this layout (16 floats, row 0 first, lists stored contiguously).
#pragma once

#include "shaper/math/Vec3.h"
#include "shaper/math/Vec4.h"

template <typename T>
struct Matrix4 {
    Vec4<T> rows[4];
};

using Matrix4f = Matrix4<float>;

// Constant-initialised, so it is in place before any code of the library can run.
template <typename T>
inline constexpr Matrix4<T> kIdentity4{
    {{T(1), T(0), T(0), T(0)}, {T(0), T(1), T(0), T(0)}, {T(0), T(0), T(1), T(0)}, {T(0), T(0), T(0), T(1)}}};

inline constexpr Matrix4f kIdentity4f = kIdentity4<float>;

// Accumulated row by row, row 0 first, so that rounding is the same everywhere.
template <typename T>
constexpr Vec4<T> operator*(const Vec4<T>& v, const Matrix4<T>& m) {
    Vec4<T> r = v.x * m.rows[0];
    r = r + v.y * m.rows[1];
    r = r + v.z * m.rows[2];
    r = r + v.w * m.rows[3];
    return r;
}

// The point (p, 1): rotated, scaled and moved by the translation row.
template <typename T>
constexpr Vec3<T> transformPoint(const Vec3<T>& p, const Matrix4<T>& m) {
    return xyz(Vec4<T>{p.x, p.y, p.z, T(1)} * m);
}

// Only the 3x3 part: directions and normals are not moved by the translation.
template <typename T>
constexpr Vec3<T> transformDirection(const Vec3<T>& n, const Matrix4<T>& m) {
    const Vec3<T> r0 = xyz(m.rows[0]);
    const Vec3<T> r1 = xyz(m.rows[1]);
    const Vec3<T> r2 = xyz(m.rows[2]);
    return n.x * r0 + n.y * r1 + n.z * r2;
}
