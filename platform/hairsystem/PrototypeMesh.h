// A polygon mesh as the hair system hands it to the shaper: points "P", optional
// normals "N" (one per point or one per face-vertex) and faces as lists of point indices.
#pragma once

#include <vector>

#include "shaper/host/PrototypeGeometry.h"
#include "shaper/math/Vec3.h"

namespace hairsystem {

class PrototypeMesh final : public PrototypeGeometry {
  public:
    std::vector<Vec3f> points;
    std::vector<Vec3f> normals;
    // AttributeHandle::kPerPoint or kPerFaceVertex; meaningless without normals.
    int32_t normalDetail = AttributeHandle::kPerPoint;
    std::vector<int32_t> faceSizes;
    // Point index of every face-vertex, face after face.
    std::vector<int32_t> faceVertexPoints;

    int32_t pointCount() override { return static_cast<int32_t>(points.size()); }
    int32_t faceVertexCount() override { return static_cast<int32_t>(faceVertexPoints.size()); }
    int32_t faceVertexPoint(int32_t faceVertex) override { return faceVertexPoints[faceVertex]; }
    AttributeHandle findAttribute(const char* name, int32_t kind) override;
    // Null unless the handle's name and detail together name an array of this mesh that
    // holds as many elements as the detail says (one per point or per face-vertex).
    float* attributeData(const AttributeHandle& handle) override;

  private:
    size_t elementCount(int32_t detail) const;
};

}  // namespace hairsystem
