#include "shaper/ShapeFieldWalk.h"

#include <string>

namespace {

bool walkHandle(ShapeStream& stream, AttributeHandle& handle) {
    if (!stream.transfer(&handle.index, 4)) return false;
    if (handle.name.size() > static_cast<size_t>(kLongestHandleName)) return false;
    int32_t nameLength = static_cast<int32_t>(handle.name.size());
    if (!stream.transfer(&nameLength, 4)) return false;
    if (stream.isReading()) {
        if (nameLength > kLongestHandleName) return false;
        handle.name.resize(nameLength > 0 ? static_cast<size_t>(nameLength) : 0);
    }
    // One byte per transfer: a stream sees exactly the calls it would see for any name.
    for (char& c : handle.name) {
        if (!stream.transfer(&c, 1)) return false;
    }
    if (!stream.transfer(&handle.extra, 4)) return false;
    return stream.transfer(&handle.detail, 4);
}

}  // namespace

bool walkShapeFields(ShapeStream& stream, ZoHairDeformer::Shape& shape) {
    if (!stream.transfer(&shape.tolerance, 4)) return false;
    if (!stream.transfer(&shape.length, 4)) return false;
    AttributeHandle* const handles[] = {
        &shape.transforms, &shape.parameters,     &shape.polar,          &shape.twist,    &shape.inclination,
        &shape.baseCurl,   &shape.tipCurl,        &shape.baseWidth,      &shape.tipWidth, &shape.surfaceU,
        &shape.surfaceV,   &shape.pointAttribute, &shape.normalAttribute};
    for (AttributeHandle* handle : handles) {
        if (!walkHandle(stream, *handle)) return false;
    }
    return true;
}
