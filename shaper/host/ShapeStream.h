// A host stream that a shape is saved to or loaded from, byte by byte in native order.
#pragma once

#include <cstdint>

struct ShapeStream {
    // True when bytes flow from the stream into memory.
    virtual bool isReading() = 0;
    // Moves `count` bytes in the stream's direction; false when the stream could not
    // move them all (end of data, full medium), so a caller can tell a short read.
    virtual bool transfer(void* bytes, int32_t count) = 0;
};
