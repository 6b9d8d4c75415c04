#include "shaper/StrandBend.h"

#include <algorithm>

namespace {

Vec3f load(const float* data, int32_t element) {
    const float* p = data + 3 * static_cast<size_t>(element);
    return {p[0], p[1], p[2]};
}

void store(float* data, int32_t element, const Vec3f& v) {
    float* p = data + 3 * static_cast<size_t>(element);
    p[0] = v.x;
    p[1] = v.y;
    p[2] = v.z;
}

// Carried by the frames' 3x3 parts as they stand, width included, then made unit again.
Vec3f bendNormal(const Vec3f& n, const Matrix4f& a, const Matrix4f& b, float weight) {
    return normalise((1.0f - weight) * transformDirection(n, a) + weight * transformDirection(n, b));
}

}  // namespace

size_t StrandLocator::firstAbove(float t) const {
    const auto above = std::upper_bound(positions_.begin(), positions_.end(), t,
                                        [](float value, float position) { return position > value; });
    return static_cast<size_t>(above - positions_.begin());
}

void bendAlongChain(const ZoHairDeformer::Shape& shape, const std::vector<Matrix4f>& frames,
                    const std::vector<float>& positions, PrototypeGeometry& geometry) {
    // The host's arrays come without a length: a handle's detail says how many elements
    // its array holds. Points are walked once per point, so a point handle of any other
    // detail (a stored shape that does not fit this geometry) leaves the strand as it is.
    if (shape.pointAttribute.detail != AttributeHandle::kPerPoint) return;
    float* const points = geometry.attributeData(shape.pointAttribute);
    if (points == nullptr) return;
    const int32_t detail = shape.normalAttribute.detail;
    float* const normals = detail == AttributeHandle::kPerPoint || detail == AttributeHandle::kPerFaceVertex
                               ? geometry.attributeData(shape.normalAttribute)
                               : nullptr;

    StrandLocator locator(shape.length, positions);

    // Face-vertex normals are located by their point before any point has moved.
    if (normals != nullptr && detail == AttributeHandle::kPerFaceVertex) {
        for (int32_t k = 0; k < geometry.faceVertexCount(); ++k) {
            const int32_t j = geometry.faceVertexPoint(k);
            // A normal whose point does not exist has nothing to follow; it stays.
            if (j < 0 || j >= geometry.pointCount()) continue;
            const StrandSegment at = locator.locate(load(points, j));
            const Vec3f n = bendNormal(load(normals, k), frames[at.first], frames[at.first + 1], at.weight);
            store(normals, k, n);
        }
    }

    // Rest heights assume evenly spaced frames whatever the positions say: the positions
    // only choose a point's segment and weight. A rest offset is (0, L, 0) * s / (N - 1);
    // with L finite and positive its x and z are exactly zero, so only its height is
    // worked out, and only when the segment changes.
    const float segments = static_cast<float>(frames.size() - 1);
    const float length = shape.length;
    size_t restSegment = frames.size();
    float restHeightA = 0.0f;
    float restHeightB = 0.0f;
    const bool perPointNormals = normals != nullptr && detail == AttributeHandle::kPerPoint;
    for (int32_t l = 0; l < geometry.pointCount(); ++l) {
        const Vec3f p = load(points, l);
        const StrandSegment at = locator.locate(p);
        if (at.first != restSegment) {
            restSegment = at.first;
            restHeightA = length * static_cast<float>(at.first) / segments;
            restHeightB = length * static_cast<float>(at.first + 1) / segments;
        }
        const Matrix4f& a = frames[at.first];
        const Matrix4f& b = frames[at.first + 1];
        const Vec3f qa = transformPoint(Vec3f{p.x, p.y - restHeightA, p.z}, a);
        const Vec3f qb = transformPoint(Vec3f{p.x, p.y - restHeightB, p.z}, b);
        store(points, l, (1.0f - at.weight) * qa + at.weight * qb);
        if (perPointNormals) store(normals, l, bendNormal(load(normals, l), a, b, at.weight));
    }
}
