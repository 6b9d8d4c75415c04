#include "HairFileReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <type_traits>

#include "HairFileLayout.h"
#include "LittleEndian.h"
#include "os/Platform.h"

namespace hair {

namespace {

// Where the bytes of a HAIR file come from: the file itself, or memory. Both are read
// in order, in exact amounts, by the same checks.
class HairBytes {
  public:
    virtual ~HairBytes() = default;
    // All `count` bytes into `destination`, or false.
    virtual bool read(void* destination, size_t count) = 0;
};

class FileBytes : public HairBytes {
  public:
    explicit FileBytes(std::FILE* file) : file_(file) {}
    ~FileBytes() override { std::fclose(file_); }
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    bool read(void* destination, size_t count) override { return std::fread(destination, 1, count, file_) == count; }

  private:
    std::FILE* file_;
};

class MemoryBytes : public HairBytes {
  public:
    MemoryBytes(const void* data, size_t size) : data_(static_cast<const unsigned char*>(data)), size_(size) {}
    bool read(void* destination, size_t count) override {
        if (count > size_ - position_) return false;
        if (count > 0) std::memcpy(destination, data_ + position_, count);
        position_ += count;
        return true;
    }

  private:
    const unsigned char* data_;
    size_t size_;
    size_t position_ = 0;
};

// The longest strand a curve can carry: its vertex count, with both ends doubled,
// must fit a 32-bit signed count.
constexpr uint64_t kMaxPointsPerStrand = 0x7fffffffu - 2;

bool fail(std::string& error, const std::string& why) {
    error = why;
    return false;
}

// By the bits, without an early exit, so that the compiler checks many floats per
// instruction: the arrays run to tens of millions of values.
bool allFinite(const float* values, size_t count) {
    constexpr uint32_t kExponent = 0x7f800000u;  // all ones: an infinity or a NaN
    uint32_t notFinite = 0;
    for (size_t i = 0; i < count; ++i) {
        uint32_t bits;
        std::memcpy(&bits, values + i, sizeof bits);
        notFinite |= uint32_t((bits & kExponent) == kExponent);
    }
    return notFinite == 0;
}

// Reads an array block by block and checks each block's floats while they are still
// in cache: checking tens of megabytes afterwards would cost a second pass over memory.
template <typename T>
bool readArray(HairBytes& in, HairArray<T>& array, uint64_t count, const char* name, std::string& error) {
    constexpr uint64_t kBlock = 1 << 13;
    array.resize(count);
    for (uint64_t at = 0; at < count; at += kBlock) {
        const uint64_t n = std::min(kBlock, count - at);
        if (!in.read(array.data() + at, sizeof(T) * n))
            return fail(error, std::string("truncated ") + name + " array");
        swapToHostOrder(array.data() + at, n, sizeof(T));
        if constexpr (std::is_floating_point_v<T>)
            if (!allFinite(array.data() + at, n)) return fail(error, std::string("a ") + name + " is not finite");
    }
    return true;
}

// Every strand must add up to the header's point count; summed in 64 bits so that
// no count of strands can wrap it.
bool strandsAddUp(const HairData& hair, std::string& error) {
    uint64_t total = 0;
    if (hair.has(kSegmentsArray)) {
        for (uint16_t s : hair.segments) total += uint64_t(s) + 1;
    } else {
        if (uint64_t(hair.defaultSegments) + 1 > kMaxPointsPerStrand && hair.strandCount != 0)
            return fail(error, "default segment count is too large");
        total = (uint64_t(hair.defaultSegments) + 1) * hair.strandCount;
    }
    if (total != hair.pointCount)
        return fail(error, "strands hold " + std::to_string(total) + " points but the header says " +
                               std::to_string(hair.pointCount));
    return true;
}

bool defaultsAreFinite(const HairData& hair, std::string& error) {
    if (!hair.has(kThicknessArray) && !std::isfinite(hair.defaultThickness))
        return fail(error, "the default thickness is not finite");
    if (!hair.has(kTransparencyArray) && !std::isfinite(hair.defaultTransparency))
        return fail(error, "the default transparency is not finite");
    if (!hair.has(kColorArray) && !allFinite(hair.defaultColor, 3))
        return fail(error, "the default colour is not finite");
    return true;
}

void parseHeader(const unsigned char* header, HairData& hair) {
    hair.strandCount = readU32(header + kStrandCountOffset);
    hair.pointCount = readU32(header + kPointCountOffset);
    hair.arrays = readU32(header + kArraysOffset);
    hair.defaultSegments = readU32(header + kDefaultSegmentsOffset);
    hair.defaultThickness = readF32(header + kDefaultThicknessOffset);
    hair.defaultTransparency = readF32(header + kDefaultTransparencyOffset);
    for (int i = 0; i < 3; ++i) hair.defaultColor[i] = readF32(header + kDefaultColorOffset + 4 * i);
    std::memcpy(hair.description, header + kDescriptionOffset, sizeof hair.description);
}

// Every count is checked against the others and against `fileSize`, the number of
// bytes `in` holds, before anything is allocated.
bool readValidated(HairBytes& in, uint64_t fileSize, HairData& hair, std::string& error) {
    unsigned char header[kHeaderSize];
    if (fileSize < kHeaderSize || !in.read(header, kHeaderSize))
        return fail(error, "shorter than the 128-byte header");
    if (std::memcmp(header + kSignatureOffset, kSignature, sizeof kSignature) != 0)
        return fail(error, "no HAIR signature");
    parseHeader(header, hair);
    if ((hair.arrays & ~kAllHairArrays) != 0) return fail(error, "unknown arrays in the header's bit field");
    if (!hair.has(kPointsArray)) return fail(error, "no points array, so no geometry");

    // The size the counts call for is checked before anything is allocated, so a
    // forged count can never ask for more memory than the file itself fills.
    const uint64_t expected = hairFileSize(hair.strandCount, hair.pointCount, hair.arrays);
    if (fileSize != expected)
        return fail(error, "the file has " + std::to_string(fileSize) + " bytes but its counts call for " +
                               std::to_string(expected));

    const uint64_t points = hair.pointCount;
    if (hair.has(kSegmentsArray) && !readArray(in, hair.segments, hair.strandCount, "segments", error))
        return false;
    if (!strandsAddUp(hair, error) || !defaultsAreFinite(hair, error)) return false;
    return readArray(in, hair.points, points * 3, "point coordinate", error) &&
           (!hair.has(kThicknessArray) || readArray(in, hair.thickness, points, "thickness", error)) &&
           (!hair.has(kTransparencyArray) || readArray(in, hair.transparency, points, "transparency", error)) &&
           (!hair.has(kColorArray) || readArray(in, hair.color, points * 3, "colour", error));
}

bool readAll(HairBytes& in, uint64_t size, HairData& out, std::string& error) {
    HairData hair;
    if (!readValidated(in, size, hair, error)) {
        out = HairData();
        return false;
    }
    out = std::move(hair);
    error.clear();
    return true;
}

}  // namespace

bool readHairFile(const char* path, HairData& out, std::string& error) {
    out = HairData();
    if (path == nullptr) return fail(error, "no file name");
    // Only a regular file has a size to check against, and reading anything else (a
    // pipe, a device) could block for ever.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return fail(error, "not a readable file");
    const uint64_t fileSize = std::filesystem::file_size(path, ec);
    if (ec) return fail(error, "cannot tell the file's size");
    std::FILE* file = os::openFile(path, "rb");
    if (!file) return fail(error, "cannot open the file");
    FileBytes in(file);
    return readAll(in, fileSize, out, error);
}

bool readHairBytes(const void* data, std::size_t size, HairData& out, std::string& error) {
    if (data == nullptr && size > 0) return fail(error, "no bytes");
    MemoryBytes in(data, size);
    return readAll(in, size, out, error);
}

}  // namespace hair
