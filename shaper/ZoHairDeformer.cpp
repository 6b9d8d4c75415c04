#include "shaper/ZoHairDeformer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "shaper/ShapeFieldWalk.h"
#include "shaper/host/AttributeKind.h"

namespace {

constexpr Vec3f kUp{0.0f, 1.0f, 0.0f};

// Each entry ends up exactly one float long, whatever the host's map held before.
void storeFloat(PrimitiveVariableMap& variables, const char* declaration, float value) {
    std::vector<uint8_t>& bytes = variables[declaration];
    bytes.resize(sizeof value);
    std::memcpy(bytes.data(), &value, sizeof value);
}

// What scaling the prototype to unit height would make of it.
struct PrototypeScale {
    // 1 / the largest absolute height, which becomes the unit.
    float scale;
    // Whether the prototype has a unit at all: a height whose inverse is a float, and
    // every point still finite once scaled.
    bool usable;
};

PrototypeScale prototypeScale(PrototypeGeometry& prototype, const float* points) {
    float height = 0.0f;
    float widest = 0.0f;
    bool finite = true;
    for (int32_t i = 0; i < prototype.pointCount(); ++i) {
        const float* p = points + 3 * static_cast<size_t>(i);
        const float h = dot(Vec3f{p[0], p[1], p[2]}, kUp);
        height = std::max(height, std::fabs(h));
        for (int axis = 0; axis < 3; ++axis) {
            finite = finite && std::isfinite(p[axis]);
            widest = std::max(widest, std::fabs(p[axis]));
        }
    }
    // A height too small for its inverse to be a float (or none at all) has no unit.
    const float scale = 1.0f / height;
    return {scale, finite && height > 0.0f && std::isfinite(scale) && std::isfinite(widest * scale)};
}

// Scales the points in place and answers the largest absolute coordinate afterwards.
float scalePrototype(PrototypeGeometry& prototype, float* points, float scale) {
    float extent = 0.0f;
    for (int32_t i = 0; i < prototype.pointCount(); ++i) {
        float* p = points + 3 * static_cast<size_t>(i);
        p[0] *= scale;
        p[1] *= scale;
        p[2] *= scale;
        const float ax = std::fabs(p[0]);
        const float ay = std::fabs(p[1]);
        const float az = std::fabs(p[2]);
        const float a = ax > ay ? ax : ay;
        const float b = a > az ? a : az;
        if (b > extent) extent = b;
    }
    return extent;
}

}  // namespace

void ZoHairDeformer::Shape::release() { delete this; }

void ZoHairDeformer::release() { delete this; }

zo::IShape* ZoHairDeformer::createShape(ParameterRegistry* registry, PrototypeGeometry* prototype, float* bound) {
    auto shape = std::make_unique<Shape>();
    shape->pointAttribute = prototype->findAttribute("P", AttributeKind::kGeometryVector);
    shape->normalAttribute = prototype->findAttribute("N", AttributeKind::kGeometryVector);

    // A prototype without points, without point data or without height cannot be
    // scaled to unit height; it is refused before anything is changed or declared. Its
    // points are walked one per point, so they must be held one per point. Names too
    // long to save would give a shape that cannot be stored.
    // Geometry handles that a stored shape could not hold (a point handle named as the
    // normals, say) are refused here as loading refuses them.
    if (!hasSoundGeometryHandles(*shape)) return nullptr;
    if (!isStorableHandle(shape->pointAttribute) || !isStorableHandle(shape->normalAttribute)) return nullptr;
    float* const points = prototype->attributeData(shape->pointAttribute);
    if (points == nullptr) return nullptr;
    const PrototypeScale unit = prototypeScale(*prototype, points);
    if (!unit.usable) return nullptr;

    const float extent = scalePrototype(*prototype, points, unit.scale);
    const float corners[6] = {-extent, -extent, -extent, extent, extent, extent};
    std::copy(corners, corners + 6, bound);
    shape->length = 1.0f;

    registry->declareInt(&shape->tolerance, "tolerance", 0, kDefaultTolerance, kLowestTolerance, kHighestTolerance);
    shape->transforms = registry->declareAttribute("transforms", AttributeKind::kMatrixList, 0, "0 0 0");
    shape->parameters = registry->declareAttribute("parameters", AttributeKind::kFloatList, 0, "0 0 0");
    shape->polar = registry->declareAttribute("polar", AttributeKind::kFloat, 0, "0 0 1");
    shape->twist = registry->declareAttribute("twist", AttributeKind::kFloat, 0, "0 0 2");
    shape->inclination = registry->declareAttribute("inclination", AttributeKind::kFloat, 0, "0 0 1");
    shape->baseCurl = registry->declareAttribute("baseCurl", AttributeKind::kFloat, 0, "0.5 0 1");
    shape->tipCurl = registry->declareAttribute("tipCurl", AttributeKind::kFloat, 0, "0.5 0 1");
    shape->baseWidth = registry->declareAttribute("baseWidth", AttributeKind::kFloat, 0, "1 0 1");
    shape->tipWidth = registry->declareAttribute("tipWidth", AttributeKind::kFloat, 0, "1 0 1");
    shape->surfaceU = registry->declareAttribute("U", AttributeKind::kFloat, 0, "0 0 1");
    shape->surfaceV = registry->declareAttribute("V", AttributeKind::kFloat, 0, "0 0 1");
    // The host named a parameter beyond what a stored shape can hold; a host that gets
    // no shape drops what was declared for it.
    if (!isStorableShape(*shape)) return nullptr;
    return shape.release();
}

bool ZoHairDeformer::saveShape(zo::IShape* shapeIn, ShapeStream* stream) {
    Shape& shape = *static_cast<Shape*>(shapeIn);
    return isStorableShape(shape) && walkShapeFields(*stream, shape);
}

// Accepts exactly what createShape and saveShape make: a damaged record is refused,
// never read as a shape that bends strands differently. Whether bytes follow the shape
// is the host's to tell, which knows where its stream ends.
zo::IShape* ZoHairDeformer::loadShape(ShapeStream* stream, void*) {
    auto shape = std::make_unique<Shape>();
    if (!walkShapeFields(*stream, *shape) || !hasSoundGeometryHandles(*shape)) return nullptr;
    // createShape scales every prototype to unit length and nothing changes it after:
    // any other length is damage, and would scale every strand without a word.
    if (shape->length != 1.0f) return nullptr;
    return shape.release();
}

void ZoHairDeformer::addPrimitiveVariables(zo::IShape* shapeIn, ParameterValues* values,
                                           PrimitiveVariableMap* variables) {
    const Shape& shape = *static_cast<const Shape*>(shapeIn);
    float u = 0.0f;
    float v = 0.0f;
    values->getFloat(shape.surfaceU, &u);
    values->getFloat(shape.surfaceV, &v);
    storeFloat(*variables, "float SurfaceU", u);
    storeFloat(*variables, "float SurfaceV", v);
    storeFloat(*variables, "float u_surface", u);
    storeFloat(*variables, "float v_surface", 1.0f - v);
}
