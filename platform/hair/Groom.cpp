/*
 * Grows hair strand by strand into one HairData. Every random number comes from a single seeded
 * stream, so the order and number of draws are part of the result: for a strand its root, the
 * curl's phase, its shade, then three per point after the first. The array bits are set before the
 * arrays, since they decide which optional ones are filled. A point sums its root, a straight run
 * along the normal, a widening helix and a random walk.
 */
#include "Groom.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace hair {

namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kCurlTurns = 3.0f;

// splitmix64: tiny, and unlike the standard distributions, the same on every platform.
class Random {
  public:
    explicit Random(uint64_t seed) : state_(seed) {}
    uint64_t next() {
        uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1), from the top 24 bits so that every value is a float exactly.
    float unit() { return float(next() >> 40) * (1.0f / 16777216.0f); }
    float signedUnit() { return 2 * unit() - 1; }

  private:
    uint64_t state_;
};

struct Vec {
    float x, y, z;
    Vec operator+(Vec o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec operator*(float s) const { return {x * s, y * s, z * s}; }
};

Vec cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

Vec normalized(Vec v) { return v * (1.0f / std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z)); }

struct Root {
    Vec position, normal;
};

Root pickRoot(GroomSurface surface, Random& random) {
    // Draws inside braces run left to right, so x takes the first number and z the second on every
    // compiler; function arguments would leave that order open.
    if (surface == GroomSurface::Plane) return {{random.signedUnit(), 0, random.signedUnit()}, {0, 1, 0}};
    // A uniform height and a uniform angle spread roots evenly over the sphere's area, where a
    // uniform latitude would crowd the poles.
    const float z = random.signedUnit();
    const float phi = kTwoPi * random.unit();
    const float r = std::sqrt(std::max(0.0f, 1 - z * z));
    const Vec n{r * std::cos(phi), r * std::sin(phi), z};
    return {n, n};
}

}  // namespace

HairData growGroom(const GroomSettings& o) {
    HairData hair;
    hair.strandCount = o.strands;
    hair.pointCount = o.strands * o.pointsPerStrand;
    hair.arrays = kAllHairArrays & ~o.omitArrays;
    hair.defaultSegments = o.pointsPerStrand - 1;
    hair.defaultThickness = o.thickness;
    hair.defaultTransparency = 0;
    std::copy(o.color, o.color + 3, hair.defaultColor);
    std::snprintf(hair.description, sizeof hair.description, "hairgen seed %llu, %s",
                  static_cast<unsigned long long>(o.seed), o.surface == GroomSurface::Plane ? "plane" : "sphere");

    const size_t points = hair.pointCount;
    if (hair.has(kSegmentsArray)) hair.segments.assign(o.strands, uint16_t(o.pointsPerStrand - 1));
    hair.points.reserve(3 * points);
    if (hair.has(kThicknessArray)) hair.thickness.reserve(points);
    if (hair.has(kTransparencyArray)) hair.transparency.reserve(points);
    if (hair.has(kColorArray)) hair.color.reserve(3 * points);

    Random random(o.seed);
    // Makes t run from 0 at the root to 1 at the tip: 16 points give steps of 1/15. A lone point
    // gets 0 rather than a division by zero.
    const float step = o.pointsPerStrand > 1 ? 1.0f / float(o.pointsPerStrand - 1) : 0.0f;
    for (uint32_t s = 0; s < o.strands; ++s) {
        const Root root = pickRoot(o.surface, random);
        // Any axis not along the normal spans, with it, the plane the curl turns in.
        const Vec axis = std::fabs(root.normal.y) < 0.9f ? Vec{0, 1, 0} : Vec{1, 0, 0};
        const Vec u = normalized(cross(root.normal, axis));
        // The normal and u are perpendicular unit vectors, so v has unit length without
        // normalizing.
        const Vec v = cross(root.normal, u);
        const float phase = kTwoPi * random.unit();
        // Drawn even when colour is left out, so omitting an array does not shift the numbers that
        // later draws get.
        const float shade = 0.85f + 0.3f * random.unit();
        Vec wander{0, 0, 0};
        for (uint32_t i = 0; i < o.pointsPerStrand; ++i) {
            const float t = float(i) * step;
            if (i > 0)
                wander = wander + Vec{random.signedUnit(), random.signedUnit(), random.signedUnit()} *
                                      (o.noise * o.length * step);
            const float angle = phase + kTwoPi * kCurlTurns * t;
            // The radius grows with t: curl 0.1 on length 2 gives 0 at the root, which keeps it on
            // the surface, and 0.2 at the tip.
            const Vec curl = (u * std::cos(angle) + v * std::sin(angle)) * (o.curl * o.length * t);
            const Vec p = root.position + root.normal * (o.length * t) + curl + wander;
            hair.points.insert(hair.points.end(), {p.x, p.y, p.z});
            if (hair.has(kThicknessArray)) hair.thickness.push_back(o.thickness * (1 - 0.8f * t));
            if (hair.has(kTransparencyArray)) hair.transparency.push_back(0.3f * t);
            if (hair.has(kColorArray))
                for (int c = 0; c < 3; ++c) hair.color.push_back(std::min(1.0f, o.color[c] * shade * (1 + 0.2f * t)));
        }
    }
    return hair;
}

}  // namespace hair
