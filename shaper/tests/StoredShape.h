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

// Writes the stream layout independently of the plug-in.
struct StreamBuilder {
    std::vector<uint8_t> bytes;

    template <typename T>
    StreamBuilder& put(T value) {
        const auto* p = reinterpret_cast<const uint8_t*>(&value);
        bytes.insert(bytes.end(), p, p + sizeof(T));
        return *this;
    }
    StreamBuilder& handle(int32_t index, const std::string& name, int32_t extra, int32_t detail) {
        put(index).put(static_cast<int32_t>(name.size()));
        bytes.insert(bytes.end(), name.begin(), name.end());
        return put(extra).put(detail);
    }
    StreamBuilder& emptyHandles(int count) {
        for (int i = 0; i < count; ++i) handle(-1, "", 0, 1);
        return *this;
    }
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

// The record of a stored shape, as the plug-in would write it.
inline std::vector<uint8_t> storedBytes(const StoredShape& stored) {
    StreamBuilder record;
    record.put(stored.tolerance).put(stored.length);
    for (const AttributeHandle& h : stored.handles) record.handle(h.index, h.name, h.extra, h.detail);
    return record.bytes;
}

inline StoredShape storedShapeOf(zo::IDeformer& deformer, zo::IShape* shape) {
    hairsystem::ByteBufferStream stream;
    deformer.saveShape(shape, &stream);
    return parseStoredShape(stream.bytes());
}
