// A shape as it stands in a stream, read with a reader of its own so that tests see a
// shape only as a host can: through what the plug-in writes.
#pragma once

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/hairsystem/ByteBufferStream.h"
#include "shaper/IDeformer.h"

struct StoredShape {
    int32_t tolerance = 0;
    float length = 0;
    // In stream order: transforms, parameters, polar, twist, inclination, baseCurl,
    // tipCurl, baseWidth, tipWidth, U, V, P, N.
    std::vector<AttributeHandle> handles;
};

inline bool sameHandle(const AttributeHandle& a, const AttributeHandle& b) {
    return a.index == b.index && a.detail == b.detail && a.extra == b.extra && a.name == b.name;
}

// Handle records (index, name length, name, extra, detail) after tolerance and length.
inline StoredShape parseStoredShape(const std::vector<uint8_t>& bytes) {
    size_t at = 0;
    const auto take = [&](void* to, size_t n) {
        if (at + n > bytes.size()) throw std::runtime_error("stored shape ends early");
        std::memcpy(to, bytes.data() + at, n);
        at += n;
    };
    StoredShape stored;
    take(&stored.tolerance, 4);
    take(&stored.length, 4);
    for (int i = 0; i < 13; ++i) {
        AttributeHandle h;
        int32_t nameLength = 0;
        take(&h.index, 4);
        take(&nameLength, 4);
        h.name.resize(nameLength > 0 ? nameLength : 0);
        if (!h.name.empty()) take(h.name.data(), h.name.size());
        take(&h.extra, 4);
        take(&h.detail, 4);
        stored.handles.push_back(h);
    }
    if (at != bytes.size()) throw std::runtime_error("stored shape has bytes left over");
    return stored;
}

inline StoredShape storedShapeOf(zo::IDeformer& deformer, zo::IShape* shape) {
    hairsystem::ByteBufferStream stream;
    deformer.saveShape(shape, &stream);
    return parseStoredShape(stream.bytes());
}
