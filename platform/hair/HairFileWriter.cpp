/*
 * Writes a HairData as a HAIR file in three stages: its counts are checked against its arrays, the
 * header and arrays go to the file a replacement object opens, and the replacement is committed
 * once that file has closed without error. A failure before the commit returns false with a reason
 * and commits nothing. Arrays follow the header in the order of their bits, which is how a reader
 * works out their offsets.
 */
#include "HairFileWriter.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "HairFileLayout.h"
#include "LittleEndian.h"
#include "os/FileReplacement.h"
#include "os/Platform.h"

namespace hair {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// An absent array is empty and adds no bytes. On a big-endian host the bytes are swapped in a
// copy, since the caller's hair is const.
template <typename T>
bool writeArray(std::FILE* file, const HairArray<T>& array) {
    if (array.empty()) return true;
    if (kHostIsLittleEndian) return std::fwrite(array.data(), sizeof(T), array.size(), file) == array.size();
    HairArray<T> swapped(array);
    swapToHostOrder(swapped.data(), swapped.size(), sizeof(T));
    return std::fwrite(swapped.data(), sizeof(T), swapped.size(), file) == swapped.size();
}

// An array whose bit is clear must be empty, because writeArray goes by size and not by the bit.
// With 4 points, colour must hold 12 values when present and 0 when not.
bool sizeMatches(const char* name, size_t size, bool present, uint64_t expected, std::string& why) {
    if (present ? size == expected : size == 0) return true;
    why = std::string("the ") + name + " array holds " + std::to_string(size) + " values, not " +
          std::to_string(present ? expected : 0);
    return false;
}

void formatHeader(const HairData& hair, unsigned char* header) {
    std::memset(header, 0, kHeaderSize);
    std::memcpy(header + kSignatureOffset, kSignature, sizeof kSignature);
    writeU32(header + kStrandCountOffset, hair.strandCount);
    writeU32(header + kPointCountOffset, hair.pointCount);
    writeU32(header + kArraysOffset, hair.arrays);
    writeU32(header + kDefaultSegmentsOffset, hair.defaultSegments);
    writeF32(header + kDefaultThicknessOffset, hair.defaultThickness);
    writeF32(header + kDefaultTransparencyOffset, hair.defaultTransparency);
    for (int i = 0; i < 3; ++i) writeF32(header + kDefaultColorOffset + 4 * i, hair.defaultColor[i]);
    // The 88 bytes from offset 40 end exactly at 128, the header's size.
    std::memcpy(header + kDescriptionOffset, hair.description, sizeof hair.description);
}

}  // namespace

std::string checkHairCounts(const HairData& hair) {
    std::string why;
    if ((hair.arrays & ~kAllHairArrays) != 0) return "unknown bits in the array field";
    const uint64_t points = hair.pointCount;
    if (!sizeMatches("segments", hair.segments.size(), hair.has(kSegmentsArray), hair.strandCount, why) ||
        !sizeMatches("points", hair.points.size(), hair.has(kPointsArray), points * 3, why) ||
        !sizeMatches("thickness", hair.thickness.size(), hair.has(kThicknessArray), points, why) ||
        !sizeMatches("transparency", hair.transparency.size(), hair.has(kTransparencyArray), points, why) ||
        !sizeMatches("colour", hair.color.size(), hair.has(kColorArray), points * 3, why))
        return why;
    // The size checks above have to come first, as pointsOfStrand indexes segments by strand. Two
    // strands of 15 segments make 32 points.
    uint64_t total = 0;
    for (uint32_t s = 0; s < hair.strandCount; ++s) total += hair.pointsOfStrand(s);
    if (total != points)
        return "strands hold " + std::to_string(total) + " points but the point count is " + std::to_string(points);
    return std::string();
}

bool writeHairFile(const char* path, const HairData& hair, std::string& error) {
    error = checkHairCounts(hair);
    if (!error.empty()) return false;
    os::FileReplacement replacement;
    if (!replacement.begin(path, &error)) return false;
    // Declared after the replacement, so that an early exit closes the file before the replacement
    // is destroyed.
    std::unique_ptr<std::FILE, FileCloser> file(replacement.openForWriting());
    if (!file) {
        error = std::string("cannot create ") + path;
        return false;
    }
    unsigned char header[kHeaderSize];
    formatHeader(hair, header);
    bool ok = std::fwrite(header, 1, kHeaderSize, file.get()) == kHeaderSize && writeArray(file.get(), hair.segments) &&
              writeArray(file.get(), hair.points) && writeArray(file.get(), hair.thickness) &&
              writeArray(file.get(), hair.transparency) && writeArray(file.get(), hair.color);
    // A failed close loses buffered bytes just as a failed write does.
    ok = os::closeWrittenFile(file.release()) && ok;
    if (!ok) {
        error = std::string("cannot write ") + path;
        return false;
    }
    return replacement.commit(&error);
}

}  // namespace hair
