#include "shaper/ShapeFieldWalk.h"

#include <array>
#include <string>

namespace {

// The thirteen handles in stream order, which differs from their order in the shape;
// const or not, as the shape is.
template <typename ShapeT>
auto handlesOf(ShapeT& shape) -> std::array<decltype(&shape.transforms), 13> {
    return {&shape.transforms, &shape.parameters,     &shape.polar,          &shape.twist,    &shape.inclination,
            &shape.baseCurl,   &shape.tipCurl,        &shape.baseWidth,      &shape.tipWidth, &shape.surfaceU,
            &shape.surfaceV,   &shape.pointAttribute, &shape.normalAttribute};
}

bool walkHandle(ShapeStream& stream, AttributeHandle& handle) {
    if (!stream.transfer(&handle.index, 4)) return false;
    int32_t nameLength = static_cast<int32_t>(handle.name.size());
    if (!stream.transfer(&nameLength, 4)) return false;
    if (stream.isReading()) {
        // saveShape writes a name's own length: never below zero, never above the limit.
        if (nameLength < 0 || nameLength > kLongestHandleName) return false;
        handle.name.resize(static_cast<size_t>(nameLength));
    }
    // One byte per transfer: a stream sees exactly the calls it would see for any name.
    for (char& c : handle.name) {
        if (!stream.transfer(&c, 1)) return false;
    }
    if (!stream.transfer(&handle.extra, 4)) return false;
    return stream.transfer(&handle.detail, 4);
}

}  // namespace

bool isStorableHandle(const AttributeHandle& handle) {
    return handle.name.size() <= static_cast<size_t>(kLongestHandleName);
}

bool isStorableShape(const ZoHairDeformer::Shape& shape) {
    for (const AttributeHandle* handle : handlesOf(shape)) {
        if (!isStorableHandle(*handle)) return false;
    }
    return true;
}

bool hasSoundGeometryHandles(const ZoHairDeformer::Shape& shape) {
    const AttributeHandle& points = shape.pointAttribute;
    const AttributeHandle& normals = shape.normalAttribute;
    const AttributeHandle absent;
    const bool pointsSound = points.detail == AttributeHandle::kPerPoint && points.name == "P";
    const bool normalsNamed = normals.name == "N" && (normals.detail == absent.detail ||
                                                      normals.detail == AttributeHandle::kPerPoint ||
                                                      normals.detail == AttributeHandle::kPerFaceVertex);
    const bool normalsUnnamed = normals.name.empty() && normals.detail == absent.detail;
    return pointsSound && (normalsNamed || normalsUnnamed);
}

bool walkShapeFields(ShapeStream& stream, ZoHairDeformer::Shape& shape) {
    if (!stream.transfer(&shape.tolerance, 4)) return false;
    if (!stream.transfer(&shape.length, 4)) return false;
    for (AttributeHandle* handle : handlesOf(shape)) {
        if (!walkHandle(stream, *handle)) return false;
    }
    return true;
}
