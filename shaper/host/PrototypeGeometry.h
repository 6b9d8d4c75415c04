// Geometry the host hands the shaper: the prototype in createShape, a strand's copy of
// it in deform. Counts stay the same for the length of one call.
#pragma once

#include "shaper/host/AttributeHandle.h"

struct PrototypeGeometry {
    virtual int32_t pointCount() = 0;
    virtual int32_t faceVertexCount() = 0;
    virtual int32_t faceVertexPoint(int32_t faceVertex) = 0;
    virtual AttributeHandle findAttribute(const char* name, int32_t kind) = 0;
    // Three writable floats per element, or null when the geometry lacks the attribute.
    virtual float* attributeData(const AttributeHandle& handle) = 0;
};
