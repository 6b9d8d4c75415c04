// The HAIR format is little-endian; these turn its arrays into host order in place
// (and back), which costs nothing on a little-endian host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace hair {

constexpr bool kHostIsLittleEndian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

// Swaps the bytes of each `width`-byte element of a buffer; a swap is its own inverse,
// so the same call converts in either direction.
inline void swapToHostOrder(void* data, size_t count, size_t width) {
    if (kHostIsLittleEndian) return;
    auto* bytes = static_cast<unsigned char*>(data);
    for (size_t i = 0; i < count; ++i, bytes += width)
        for (size_t a = 0, b = width - 1; a < b; ++a, --b) {
            const unsigned char t = bytes[a];
            bytes[a] = bytes[b];
            bytes[b] = t;
        }
}

inline uint32_t readU32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline float readF32(const unsigned char* p) {
    const uint32_t bits = readU32(p);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline void writeU32(unsigned char* p, uint32_t value) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(value >> (8 * i));
}

inline void writeF32(unsigned char* p, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    writeU32(p, bits);
}

}  // namespace hair
