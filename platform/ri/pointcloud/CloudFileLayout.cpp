/*
 * Turns a cloud header and runs of floats into bytes and back, lowest byte first whatever the
 * host's own order. Encoding appends the fields to a growing vector, while decoding picks the
 * fixed part apart at literal offsets, so a field added or moved on one side must be matched on
 * the other. Reading a header checks the counts and lengths before they size a read or an
 * allocation, then compares the file's length with what they imply. A header that fails a check
 * may be left partly filled.
 */
#include "CloudFileLayout.h"

#include <cmath>
#include <cstring>

namespace ptc {
namespace {

const char kMagic[4] = {'H', 'P', 'T', 'C'};

// Shifting rather than copying memory fixes the byte order: 0x0102 is appended as 02 01 00 00.
void putU32(std::vector<unsigned char>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

void putU64(std::vector<unsigned char>& out, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

template <std::size_t N>
void putFloats(std::vector<unsigned char>& out, const std::array<float, N>& values) {
    // Kept as an offset, not a pointer, because the resize may move the bytes already written.
    const std::size_t at = out.size();
    out.resize(at + 4 * N);
    encodeFloats(values.data(), N, out.data() + at);
}

// The length goes first and no terminator follows, so "float" takes 4 + 5 = 9 bytes.
void putText(std::vector<unsigned char>& out, const std::string& text) {
    putU32(out, static_cast<std::uint32_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

// Works down from the highest byte, undoing putU32: 02 01 00 00 passes through 0, 0 and 0x01 to
// 0x0102.
std::uint32_t getU32(const unsigned char* in) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | in[i];
    return value;
}

std::uint64_t getU64(const unsigned char* in) {
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i) value = (value << 8) | in[i];
    return value;
}

// Returning false lets a failed check set its reason and leave in one statement.
bool fail(std::string& error, const std::string& why) {
    error = why;
    return false;
}

bool readBytes(std::FILE* in, void* into, std::size_t count) { return std::fread(into, 1, count, in) == count; }

// Reads a type or name, never more than the limit and never more than the file holds.
// The writer takes them as C strings, so one holding a NUL was never written.
bool readText(std::FILE* in, std::uint64_t& bytesLeft, std::string& text, std::string& error) {
    unsigned char length[4];
    // The remainder is unsigned, so it is compared before anything is subtracted; otherwise a
    // short file would wrap it to a huge count.
    if (bytesLeft < 4 || !readBytes(in, length, 4)) return fail(error, "variable list is cut short");
    bytesLeft -= 4;
    const std::uint32_t size = getU32(length);
    // Checked before the resize below, so a damaged length cannot ask for gigabytes.
    if (size == 0 || size > kMaxTextLength) return fail(error, "variable type or name has a bad length");
    if (size > bytesLeft) return fail(error, "variable list is cut short");
    text.resize(size);
    if (!readBytes(in, text.data(), size)) return fail(error, "variable list is cut short");
    bytesLeft -= size;
    if (text.find('\0') != std::string::npos) return fail(error, "variable type or name holds a NUL byte");
    return true;
}

// The writer's box: finite, each minimum at most its maximum, and all zeros for a
// cloud of no points.
bool isWrittenBound(const CloudHeader& header) {
    const auto& box = header.bbox;
    for (int axis = 0; axis < 3; ++axis) {
        // The box holds minimum and maximum side by side for each axis: y, axis 1, sits at indexes
        // 2 and 3.
        const float low = box[2 * axis], high = box[2 * axis + 1];
        if (!std::isfinite(low) || !std::isfinite(high) || !(low <= high)) return false;
        if (header.pointCount == 0 && (low != 0.0f || high != 0.0f)) return false;
    }
    return true;
}

}  // namespace

// Matching is exact and case-sensitive. Writer and reader both treat 0 as a refusal, so a type
// added here is accepted on both sides at once.
std::uint32_t floatsPerValue(const std::string& type) {
    if (type == "float") return 1;
    if (type == "color" || type == "point" || type == "vector" || type == "normal") return 3;
    if (type == "matrix") return 16;
    return 0;
}

void encodeFloats(const float* values, std::size_t count, unsigned char* out) {
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t bits;
        // Copies the bit pattern, since reading a float through an integer pointer is undefined in
        // C++. The caller provides 4 * count bytes of output.
        std::memcpy(&bits, &values[i], 4);
        for (int b = 0; b < 4; ++b) out[4 * i + b] = static_cast<unsigned char>(bits >> (8 * b));
    }
}

void decodeFloats(const unsigned char* in, std::size_t count, float* values) {
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t bits = getU32(in + 4 * i);
        std::memcpy(&values[i], &bits, 4);
    }
}

// The field order sets the offsets readHeader uses: five 4-byte items end at 20, the point count
// at 28, the box at 52, the matrices at 116 and 180, and the format at 192, which must stay equal
// to kFixedHeaderBytes.
std::vector<unsigned char> encodeHeader(const CloudHeader& header) {
    std::vector<unsigned char> out(kMagic, kMagic + 4);
    putU32(out, kVersion);
    putU32(out, header.complete ? 1 : 0);
    putU32(out, static_cast<std::uint32_t>(header.variables.size()));
    putU32(out, header.dataSize);
    putU64(out, header.pointCount);
    putFloats(out, header.bbox);
    putFloats(out, header.world2eye);
    putFloats(out, header.world2ndc);
    putFloats(out, header.format);
    for (const CloudVariable& variable : header.variables) {
        putText(out, variable.type);
        putText(out, variable.name);
    }
    return out;
}

bool isWrittenPoint(const CloudHeader& header, const float* position, float radius) {
    if (!std::isfinite(radius)) return false;
    for (int axis = 0; axis < 3; ++axis) {
        const float x = position[axis];
        // The finite test is needed besides the comparisons, as NaN compares false both ways and
        // would pass them. The limits are inclusive because the outermost points lie on the box
        // itself.
        if (!std::isfinite(x) || x < header.bbox[2 * axis] || x > header.bbox[2 * axis + 1]) return false;
    }
    return true;
}

// Expects the stream at its first byte and leaves it at the first point, ready for reading records
// in sequence.
bool readHeader(std::FILE* in, std::uint64_t fileBytes, CloudHeader& header, std::string& error) {
    unsigned char fixed[kFixedHeaderBytes];
    if (fileBytes < kFixedHeaderBytes || !readBytes(in, fixed, kFixedHeaderBytes))
        return fail(error, "file is too short to be a point cloud");
    if (std::memcmp(fixed, kMagic, 4) != 0) return fail(error, "not a point-cloud file");
    if (getU32(fixed + 4) != kVersion) return fail(error, "unknown point-cloud version");
    const std::uint32_t complete = getU32(fixed + 8);
    if (complete != 1) return fail(error, "point cloud was never finished");
    header.complete = true;
    const std::uint32_t variableCount = getU32(fixed + 12);
    if (variableCount > kMaxVariables) return fail(error, "too many variables");
    header.dataSize = getU32(fixed + 16);
    header.pointCount = getU64(fixed + 20);
    // Besides fitting an int, this limit keeps the size product below far from overflowing 64
    // bits: a point takes at most 4 * (7 + 1024 * 16) = 65564 bytes.
    if (header.pointCount > kMaxPoints) return fail(error, "too many points");
    decodeFloats(fixed + 28, 6, header.bbox.data());
    decodeFloats(fixed + 52, 16, header.world2eye.data());
    decodeFloats(fixed + 116, 16, header.world2ndc.data());
    decodeFloats(fixed + 180, 3, header.format.data());
    if (!isWrittenBound(header)) return fail(error, "bounding box is not finite or does not fit the points");

    // Shrinks as readText consumes the variable list, so what is left after the loop must be the
    // points alone.
    std::uint64_t bytesLeft = fileBytes - kFixedHeaderBytes;
    std::uint32_t dataSize = 0;
    header.variables.clear();
    for (std::uint32_t i = 0; i < variableCount; ++i) {
        CloudVariable variable;
        if (!readText(in, bytesLeft, variable.type, error) || !readText(in, bytesLeft, variable.name, error))
            return false;
        const std::uint32_t size = floatsPerValue(variable.type);
        if (size == 0) return fail(error, "variable \"" + variable.name + "\" has an unknown type");
        dataSize += size;
        header.variables.push_back(std::move(variable));
    }
    // The stored size repeats what the types already say. The two must agree, because record
    // buffers are later sized from the header's value.
    if (dataSize != header.dataSize) return fail(error, "data size does not match the variables");
    const std::uint64_t pointBytes = std::uint64_t{4} * floatsPerPoint(dataSize);
    // The match must be exact. With a data size of 20 a point takes 4 * 27 = 108 bytes, so three
    // points need 324 bytes after the variable list.
    if (bytesLeft != header.pointCount * pointBytes)
        return fail(error, bytesLeft < header.pointCount * pointBytes ? "file is truncated"
                                                                      : "file has bytes after its last point");
    return true;
}

}  // namespace ptc
