// Where the fields of a HAIR file's 128-byte header sit, and what each array costs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "HairData.h"

namespace hair {

constexpr size_t kHeaderSize = 128;
constexpr size_t kSignatureOffset = 0;
constexpr size_t kStrandCountOffset = 4;
constexpr size_t kPointCountOffset = 8;
constexpr size_t kArraysOffset = 12;
constexpr size_t kDefaultSegmentsOffset = 16;
constexpr size_t kDefaultThicknessOffset = 20;
constexpr size_t kDefaultTransparencyOffset = 24;
constexpr size_t kDefaultColorOffset = 28;
constexpr size_t kDescriptionOffset = 40;
constexpr char kSignature[4] = {'H', 'A', 'I', 'R'};

// Floats per point of the per-point arrays the bit field lists.
inline uint64_t floatsPerPoint(uint32_t arrays) {
    return (arrays & kPointsArray ? 3 : 0) + (arrays & kThicknessArray ? 1 : 0) +
           (arrays & kTransparencyArray ? 1 : 0) + (arrays & kColorArray ? 3 : 0);
}

// The exact size of a file with these counts. Fits 64 bits for any 32-bit counts.
inline uint64_t hairFileSize(uint32_t strandCount, uint32_t pointCount, uint32_t arrays) {
    const uint64_t segmentBytes = arrays & kSegmentsArray ? uint64_t(strandCount) * 2 : 0;
    return kHeaderSize + segmentBytes + uint64_t(pointCount) * floatsPerPoint(arrays) * 4;
}

}  // namespace hair
