// Reads a HAIR file, trusting nothing in it: every count is checked against the
// others and against the file's size before any array is allocated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "HairData.h"

namespace hair {

// The largest HAIR file read: 16 GiB, some seventy times a large production groom
// (234 MB), refused by its size before anything is allocated. A file within it whose
// arrays the process cannot hold (a sparse file of a few KiB on disk, 4 GB apparent,
// under a memory limit) fails with "cannot allocate ..." instead.
constexpr std::uint64_t kLargestHairFile = std::uint64_t(16) << 30;

// Takes over some of the per-point float arrays as they are read, slice by slice, in
// place of their being kept in the HairData: a program that holds a groom's colours in
// a form of its own then never holds them twice. Each slice has been checked (finite,
// in host order) when it is handed over; a file that fails later was still handed over
// in part, and the consumer's own arrays are for it to drop.
class HairArrayConsumer {
  public:
    virtual ~HairArrayConsumer() = default;
    // The HairArrays bits of the float arrays it takes (points, thickness, transparency,
    // colour); the file's other arrays are read into the HairData as usual.
    virtual uint32_t arraysTaken() const = 0;
    // Once, with the header read and every count checked against the file, before any
    // slice. May throw std::bad_alloc, which fails the read as an allocation does.
    virtual void begin(const HairData& header) = 0;
    // Values [first, first + count) of `array` (in floats: three a point for points and
    // colour). Slices come from several threads at once, never two of the same values.
    virtual void take(HairArrays array, uint64_t first, const float* values, std::size_t count) = 0;
};

// True when the whole file is valid; otherwise false with a one-line reason in
// `error` and `out` left empty. Only a regular file (after links) is read: a FIFO,
// device or directory is refused by name without waiting on it. The arrays `consumer`
// takes are handed to it and left empty in `out`, their bits still set in `out.arrays`.
bool readHairFile(const char* path, HairData& out, std::string& error, HairArrayConsumer* consumer = nullptr);

// Whether bytes begin with the four-byte signature of a HAIR file.
bool startsWithHairSignature(const void* bytes, std::size_t size);

// The same for the bytes of a HAIR file held in memory, checked by the same rules.
bool readHairBytes(const void* data, std::size_t size, HairData& out, std::string& error);

}  // namespace hair
