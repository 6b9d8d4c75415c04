/*
 * Grows a groom from a seed made of the node's name, moves its points by the node's matrix and
 * measures the box around them. boundOfHair works on the points as they stand, so for hair from
 * growNodeGroom the box already includes the matrix.
 */
#include "NodeGroom.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Groom.h"

namespace corvane_maya {

namespace {

// FNV-1a: a stable seed from the name on every platform and run.
uint64_t seedOf(const char* name) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (const char* c = name; *c != '\0'; ++c) {
        // The cast keeps bytes above 127 positive where char is signed; otherwise the seed would
        // differ between platforms.
        hash ^= static_cast<unsigned char>(*c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// Points are row vectors, as RenderMan transforms them: p' = p M, with the
// translation in the last row.
void transformPoint(const RtFloat m[16], float* p) {
    const float x = p[0], y = p[1], z = p[2];
    float out[4];
    for (int c = 0; c < 4; ++c) out[c] = x * m[c] + y * m[4 + c] + z * m[8 + c] + m[12 + c];
    // A matrix without perspective gives w = 1; a w of 0 is replaced by 1 to avoid dividing by
    // zero.
    const float w = out[3] != 0.0f ? out[3] : 1.0f;
    for (int c = 0; c < 3; ++c) p[c] = out[c] / w;
}

}  // namespace

hair::HairData growNodeGroom(const char* objectName, const RtFloat matrix[16]) {
    hair::GroomSettings settings;
    settings.seed = seedOf(objectName);
    settings.strands = 200;
    settings.pointsPerStrand = 8;
    settings.curl = 0.1f;
    settings.noise = 0.05f;
    hair::HairData grown = hair::growGroom(settings);
    for (size_t i = 0; i + 2 < grown.points.size(); i += 3) transformPoint(matrix, &grown.points[i]);
    return grown;
}

bool boundOfHair(const hair::HairData& hair, RtBound bound) {
    if (hair.points.empty()) return false;
    float lo[3] = {hair.points[0], hair.points[1], hair.points[2]};
    float hi[3] = {lo[0], lo[1], lo[2]};
    for (size_t i = 0; i + 2 < hair.points.size(); i += 3) {
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], hair.points[i + a]);
            hi[a] = std::max(hi[a], hair.points[i + a]);
        }
    }
    // The default thickness counts even when strands bring their own, so the box can be wider than
    // needed but not too narrow.
    float halfWidth = std::fabs(hair.defaultThickness) / 2;
    for (float thickness : hair.thickness) halfWidth = std::max(halfWidth, std::fabs(thickness) / 2);
    for (int a = 0; a < 3; ++a) {
        // Bounds run min, max per axis: x from -1 to 2 with a widest strand of 0.5 gives -1.25 and
        // 2.25.
        bound[2 * a] = lo[a] - halfWidth;
        bound[2 * a + 1] = hi[a] + halfWidth;
    }
    return true;
}

}  // namespace corvane_maya
