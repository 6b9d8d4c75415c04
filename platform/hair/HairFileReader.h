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

// True when the whole file is valid; otherwise false with a one-line reason in
// `error` and `out` left empty. Only a regular file (after links) is read: a FIFO,
// device or directory is refused by name without waiting on it.
bool readHairFile(const char* path, HairData& out, std::string& error);

// Whether bytes begin with the four-byte signature of a HAIR file.
bool startsWithHairSignature(const void* bytes, std::size_t size);

// The same for the bytes of a HAIR file held in memory, checked by the same rules.
bool readHairBytes(const void* data, std::size_t size, HairData& out, std::string& error);

}  // namespace hair
