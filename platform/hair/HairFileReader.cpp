#include "HairFileReader.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <system_error>
#include <thread>
#include <type_traits>
#include <vector>

#include "HairFileLayout.h"
#include "LittleEndian.h"
#include "os/InputFile.h"
#include "os/Platform.h"

namespace hair {

namespace {

// Where the bytes of a HAIR file come from: the file itself, or memory. Bytes are read
// by their offset, so that several threads can fill a groom's arrays at once.
class HairBytes {
  public:
    virtual ~HairBytes() = default;
    // All `count` bytes at `offset` into `destination`, or false.
    virtual bool readAt(void* destination, size_t count, uint64_t offset) const = 0;
};

class FileBytes : public HairBytes {
  public:
    explicit FileBytes(std::FILE* file) : file_(file) {}
    ~FileBytes() override { std::fclose(file_); }
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    bool readAt(void* destination, size_t count, uint64_t offset) const override {
        return os::readAt(file_, destination, count, offset);
    }

  private:
    std::FILE* file_;
};

class MemoryBytes : public HairBytes {
  public:
    MemoryBytes(const void* data, size_t size) : data_(static_cast<const unsigned char*>(data)), size_(size) {}
    bool readAt(void* destination, size_t count, uint64_t offset) const override {
        if (offset > size_ || count > size_ - offset) return false;
        if (count > 0) std::memcpy(destination, data_ + offset, count);
        return true;
    }

  private:
    const unsigned char* data_;
    size_t size_;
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

// One array of the file: where its bytes start and the memory they fill, or the
// consumer that takes them over.
struct ArrayInFile {
    void* data;
    size_t elementSize;
    bool isFloat;
    uint64_t count;
    uint64_t offset;
    const char* name;
    HairArrays which;
    HairArrayConsumer* consumer;
};

template <typename T>
ArrayInFile sizeArray(HairArray<T>& array, uint64_t count, uint64_t offset, const char* name, HairArrays which,
                      HairArrayConsumer* consumer = nullptr) {
    if (consumer) return {nullptr, sizeof(T), std::is_floating_point_v<T>, count, offset, name, which, consumer};
    array.resize(count);  // left uninitialised: the file fills it
    return {array.data(), sizeof(T), std::is_floating_point_v<T>, count, offset, name, which, nullptr};
}

// Elements [from, to) of an array, block by block, each block's floats checked while
// they are still in cache: checking tens of megabytes afterwards would cost a second
// pass over memory.
bool readElements(const HairBytes& in, const ArrayInFile& array, uint64_t from, uint64_t to, std::string& error) {
    constexpr uint64_t kBlock = 1 << 13;
    // An array a consumer takes passes through a block of its own on the way, on the
    // stack, so that no allocation can fail on a reading thread.
    float passing[kBlock];
    for (uint64_t at = from; at < to; at += kBlock) {
        const uint64_t n = std::min(kBlock, to - at);
        void* const block = array.consumer ? static_cast<void*>(passing)
                                           : static_cast<unsigned char*>(array.data) + at * array.elementSize;
        if (!in.readAt(block, array.elementSize * n, array.offset + at * array.elementSize))
            return fail(error, std::string("truncated ") + array.name + " array");
        swapToHostOrder(block, n, array.elementSize);
        if (array.isFloat && !allFinite(static_cast<const float*>(block), n))
            return fail(error, std::string("a ") + array.name + " is not finite");
        if (array.consumer) array.consumer->take(array.which, at, passing, n);
    }
    return true;
}

// A run of one array's elements, the unit of work when arrays are read on several threads.
struct Slice {
    const ArrayInFile* array;
    uint64_t from, to;
};

// Reads the arrays, split into slices of a few megabytes that the threads take in
// file order. A large groom's read is mostly the system filling fresh memory, which
// several cores do faster than one. The error reported is the first in the file, as
// reading it from start to end would find.
bool readArrays(const HairBytes& in, const std::vector<ArrayInFile>& arrays, std::string& error) {
    constexpr uint64_t kSliceBytes = uint64_t(4) << 20;
    std::vector<Slice> slices;
    for (const ArrayInFile& array : arrays) {
        const uint64_t step = kSliceBytes / array.elementSize;
        for (uint64_t from = 0; from < array.count; from += step)
            slices.push_back({&array, from, std::min(array.count, from + step)});
    }
    // The same cap as the RIB writer's threads: one setting holds a job to its share.
    const size_t threads = std::min<size_t>(os::threadsAllowed(os::kThreadsVariable, nullptr), slices.size());

    std::atomic<size_t> next{0};
    std::atomic<size_t> firstFailed{slices.size()};
    std::vector<std::string> errors(slices.size());
    auto work = [&] {
        for (size_t i = next++; i < slices.size() && i < firstFailed.load(); i = next++) {
            if (readElements(in, *slices[i].array, slices[i].from, slices[i].to, errors[i])) continue;
            size_t failed = firstFailed.load();
            while (i < failed && !firstFailed.compare_exchange_weak(failed, i)) {
            }
        }
    };
    std::vector<std::thread> helpers;
    for (size_t t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // no thread to spare: the calling thread reads the rest
        }
    }
    work();
    for (std::thread& helper : helpers) helper.join();
    if (firstFailed.load() < slices.size()) return fail(error, errors[firstFailed.load()]);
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
bool readValidated(const HairBytes& in, uint64_t fileSize, HairData& hair, std::string& error,
                   HairArrayConsumer* consumer) {
    unsigned char header[kHeaderSize];
    if (fileSize < kHeaderSize || !in.readAt(header, kHeaderSize, 0))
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
    uint64_t offset = kHeaderSize;
    if (hair.has(kSegmentsArray)) {
        const ArrayInFile segments = sizeArray(hair.segments, hair.strandCount, offset, "segments", kSegmentsArray);
        if (!readElements(in, segments, 0, segments.count, error)) return false;
        offset += segments.count * sizeof(uint16_t);
    }
    if (!strandsAddUp(hair, error) || !defaultsAreFinite(hair, error)) return false;
    const uint32_t taken = consumer ? consumer->arraysTaken() : 0;
    if (taken) consumer->begin(hair);
    std::vector<ArrayInFile> arrays;
    const auto add = [&](HairArray<float>& array, uint64_t count, const char* name, HairArrays which) {
        arrays.push_back(sizeArray(array, count, offset, name, which, taken & which ? consumer : nullptr));
        offset += count * sizeof(float);
    };
    add(hair.points, points * 3, "point coordinate", kPointsArray);
    if (hair.has(kThicknessArray)) add(hair.thickness, points, "thickness", kThicknessArray);
    if (hair.has(kTransparencyArray)) add(hair.transparency, points, "transparency", kTransparencyArray);
    if (hair.has(kColorArray)) add(hair.color, points * 3, "colour", kColorArray);
    return readArrays(in, arrays, error);
}

bool readAll(const HairBytes& in, uint64_t size, HairData& out, std::string& error,
             HairArrayConsumer* consumer = nullptr) {
    HairData hair;
    bool valid = false;
    try {
        valid = readValidated(in, size, hair, error, consumer);
    } catch (const std::bad_alloc&) {
        // The counts agree with the file's size, but that size is more than this
        // process can hold (a sparse file, or a memory limit): a load failure like any
        // other, never an exception out of the library.
        error = "cannot allocate memory for the arrays of a " + std::to_string(size) + "-byte file";
    }
    if (!valid) {
        out = HairData();
        return false;
    }
    out = std::move(hair);
    error.clear();
    return true;
}

}  // namespace

bool readHairFile(const char* path, HairData& out, std::string& error, HairArrayConsumer* consumer) {
    out = HairData();
    if (path == nullptr) return fail(error, "no file name");
    // Only a regular file has a size to check against, and reading anything else (a
    // pipe, a device) could block for ever.
    std::string why;
    const os::InputFile input = os::openInputFile(path, kLargestHairFile, &why);
    if (!input.file) return fail(error, why);
    FileBytes in(input.file);
    return readAll(in, input.size, out, error, consumer);
}

bool startsWithHairSignature(const void* bytes, std::size_t size) {
    return size >= sizeof kSignature && std::memcmp(bytes, kSignature, sizeof kSignature) == 0;
}

bool readHairBytes(const void* data, std::size_t size, HairData& out, std::string& error) {
    if (data == nullptr && size > 0) return fail(error, "no bytes");
    MemoryBytes in(data, size);
    return readAll(in, size, out, error);
}

}  // namespace hair
