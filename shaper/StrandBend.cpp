#include "shaper/StrandBend.h"

namespace {

constexpr Vec3f kUp{0.0f, 1.0f, 0.0f};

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

StrandSegment locateOnStrand(const Vec3f& point, float length, const std::vector<float>& positions) {
    float t = dot(point, kUp) / length;
    if (t < 0.0f) t = 0.0f;
    size_t i = 0;
    while (i < positions.size() && !(positions[i] > t)) ++i;
    if (i == positions.size()) return {positions.size() - 2, 1.0f};
    if (i == 0) return {0, 0.0f};
    return {i - 1, (t - positions[i - 1]) / (positions[i] - positions[i - 1])};
}

void bendAlongChain(const ZoHairDeformer::Shape& shape, const std::vector<Matrix4f>& frames,
                    const std::vector<float>& positions, PrototypeGeometry& geometry) {
    float* const points = geometry.attributeData(shape.pointAttribute);
    float* const normals = geometry.attributeData(shape.normalAttribute);
    if (points == nullptr) return;

    const float length = shape.length;
    const int32_t detail = shape.normalAttribute.detail;

    // Face-vertex normals are located by their point before any point has moved.
    if (normals != nullptr && detail == AttributeHandle::kPerFaceVertex) {
        for (int32_t k = 0; k < geometry.faceVertexCount(); ++k) {
            const int32_t j = geometry.faceVertexPoint(k);
            // A normal whose point does not exist has nothing to follow; it stays.
            if (j < 0 || j >= geometry.pointCount()) continue;
            const StrandSegment at = locateOnStrand(load(points, j), length, positions);
            const Vec3f n = bendNormal(load(normals, k), frames[at.first], frames[at.first + 1], at.weight);
            store(normals, k, n);
        }
    }

    // Rest heights assume evenly spaced frames whatever the positions say: the positions
    // only choose a point's segment and weight.
    const float segments = static_cast<float>(frames.size() - 1);
    const Vec3f upLength = kUp * length;
    const bool perPointNormals = normals != nullptr && detail == AttributeHandle::kPerPoint;
    for (int32_t l = 0; l < geometry.pointCount(); ++l) {
        const Vec3f p = load(points, l);
        const StrandSegment at = locateOnStrand(p, length, positions);
        const Matrix4f& a = frames[at.first];
        const Matrix4f& b = frames[at.first + 1];
        const Vec3f restA = p - upLength * static_cast<float>(at.first) / segments;
        const Vec3f restB = p - upLength * static_cast<float>(at.first + 1) / segments;
        const Vec3f qa = transformPoint(restA, a);
        const Vec3f qb = transformPoint(restB, b);
        store(points, l, (1.0f - at.weight) * qa + at.weight * qb);
        if (perPointNormals) store(normals, l, bendNormal(load(normals, l), a, b, at.weight));
    }
}
