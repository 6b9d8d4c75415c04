// The point-cloud file layout described in FORMAT.md: the header fields, their encoding,
// and the checks a file must pass before any of its points is read.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace ptc {

constexpr std::uint32_t kVersion = 1;
// The budgets of a cloud: a reader holds the header and one point at a time, so these
// bound what any file can make it allocate (the header at most 1024 * 2 * 260 bytes
// after the fixed part), whatever its size.
constexpr std::uint32_t kMaxVariables = 1024;
constexpr std::uint32_t kMaxTextLength = 256;
constexpr std::uint64_t kMaxPoints = 2147483647u;
// Bytes from the start of the file to the variable list.
constexpr std::size_t kFixedHeaderBytes = 192;

struct CloudVariable {
    std::string type;
    std::string name;
};

struct CloudHeader {
    bool complete = false;
    std::vector<CloudVariable> variables;
    std::uint32_t dataSize = 0;
    std::uint64_t pointCount = 0;
    std::array<float, 6> bbox{};
    std::array<float, 16> world2eye{};
    std::array<float, 16> world2ndc{};
    std::array<float, 3> format{};
};

// Floats one value of the type takes, or 0 for a type clouds do not hold.
std::uint32_t floatsPerValue(const std::string& type);

// Floats one point takes in the file: position, normal, radius and data.
inline std::uint32_t floatsPerPoint(std::uint32_t dataSize) { return 7 + dataSize; }

// The header and variable list; its length depends only on the variables, so a writer
// can write it first and overwrite it with the final counts when it finishes.
std::vector<unsigned char> encodeHeader(const CloudHeader& header);

void encodeFloats(const float* values, std::size_t count, unsigned char* out);
void decodeFloats(const unsigned char* in, std::size_t count, float* values);

// Reads and checks the header of a file `fileBytes` long, refusing what the writer never
// writes (names holding a NUL, a bounding box that is not finite or holds no point);
// on failure `error` says why.
bool readHeader(std::FILE* in, std::uint64_t fileBytes, CloudHeader& header, std::string& error);

// Whether a point read from the cloud is one the writer could have written: a finite
// position inside the cloud's bounding box and a finite radius.
bool isWrittenPoint(const CloudHeader& header, const float* position, float radius);

}  // namespace ptc
