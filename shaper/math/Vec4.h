// Four-component vector: one matrix row, or a point with w = 1.
#pragma once

#include "shaper/math/Vec3.h"

template <typename T>
struct Vec4 {
    T x, y, z, w;
};

using Vec4f = Vec4<float>;

template <typename T>
constexpr Vec4<T> operator+(const Vec4<T>& a, const Vec4<T>& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}

template <typename T>
constexpr Vec4<T> operator*(T s, const Vec4<T>& a) {
    return {s * a.x, s * a.y, s * a.z, s * a.w};
}

template <typename T>
constexpr Vec3<T> xyz(const Vec4<T>& a) {
    return {a.x, a.y, a.z};
}
