// Three-component vector for points, directions and normals. Host point and normal
// arrays are tightly packed Vec3f, so this type carries nothing but its components.
#pragma once

#include <cmath>

template <typename T>
struct Vec3 {
    T x, y, z;
};

using Vec3f = Vec3<float>;

template <typename T>
constexpr Vec3<T> operator+(const Vec3<T>& a, const Vec3<T>& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

template <typename T>
constexpr Vec3<T> operator-(const Vec3<T>& a, const Vec3<T>& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

template <typename T>
constexpr Vec3<T> operator*(const Vec3<T>& a, T s) {
    return {a.x * s, a.y * s, a.z * s};
}

template <typename T>
constexpr Vec3<T> operator*(T s, const Vec3<T>& a) {
    return {s * a.x, s * a.y, s * a.z};
}

template <typename T>
constexpr Vec3<T> operator/(const Vec3<T>& a, T s) {
    return {a.x / s, a.y / s, a.z / s};
}

// Summed left to right so that results are reproducible to the last bit.
template <typename T>
constexpr T dot(const Vec3<T>& a, const Vec3<T>& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

template <typename T>
constexpr Vec3<T> cross(const Vec3<T>& a, const Vec3<T>& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// A zero vector has no direction; it is left as it is rather than turned into NaNs.
template <typename T>
void normaliseInPlace(Vec3<T>& a) {
    const T length = std::sqrt(dot(a, a));
    if (length != T(0)) a = a / length;
}

template <typename T>
Vec3<T> normalise(Vec3<T> a) {
    normaliseInPlace(a);
    return a;
}
