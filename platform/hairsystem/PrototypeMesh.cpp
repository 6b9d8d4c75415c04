#include "platform/hairsystem/PrototypeMesh.h"

#include <cstring>

namespace hairsystem {

static_assert(sizeof(Vec3f) == 3 * sizeof(float), "points and normals are handed out as packed float triples");

namespace {

float* floatsOf(std::vector<Vec3f>& values) {
    return values.empty() ? nullptr : reinterpret_cast<float*>(values.data());
}

}  // namespace

// Attributes are found again by name, so a handle taken from the prototype (or stored
// with a shape) also resolves on every strand's copy of it.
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
    if (handle.name == "P") return floatsOf(points);
    if (handle.name == "N") return floatsOf(normals);
    return nullptr;
}

}  // namespace hairsystem
