#include "platform/hairsystem/PrototypeMesh.h"

#include <cstring>

namespace hairsystem {

static_assert(sizeof(Vec3f) == 3 * sizeof(float), "points and normals are handed out as packed float triples");

// Attributes are found again by name and detail, so a handle taken from the prototype (or
// stored with a shape) also resolves on every strand's copy of it. A handle is a claim
// about how many elements its array holds; one whose name and detail do not together
// describe an array of this mesh gets none, so no caller walks an array by the wrong count.
AttributeHandle PrototypeMesh::findAttribute(const char* name, int32_t kind) {
    AttributeHandle handle;
    handle.extra = kind;
    handle.name = name;
    if (std::strcmp(name, "P") == 0) {
        handle.index = 0;
        handle.detail = AttributeHandle::kPerPoint;
    } else if (std::strcmp(name, "N") == 0 && !normals.empty()) {
        handle.index = 1;
        handle.detail = normalDetail;
    }
    return handle;
}

float* PrototypeMesh::attributeData(const AttributeHandle& handle) {
    std::vector<Vec3f>* values = nullptr;
    if (handle.name == "P" && handle.detail == AttributeHandle::kPerPoint) {
        values = &points;
    } else if (handle.name == "N" && handle.detail == normalDetail) {
        values = &normals;
    }
    if (values == nullptr || values->empty() || values->size() != elementCount(handle.detail)) return nullptr;
    return reinterpret_cast<float*>(values->data());
}

// Zero for a detail this mesh keeps nothing at.
size_t PrototypeMesh::elementCount(int32_t detail) const {
    switch (detail) {
        case AttributeHandle::kPerPoint:
            return points.size();
        case AttributeHandle::kPerFaceVertex:
            return faceVertexPoints.size();
        default:
            return 0;
    }
}

}  // namespace hairsystem
