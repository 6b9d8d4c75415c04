// Reads a HAIR file, trusting nothing in it: every count is checked against the
// others and against the file's size before any array is allocated.
#pragma once

#include <cstddef>
#include <string>

#include "HairData.h"

namespace hair {

// True when the whole file is valid; otherwise false with a one-line reason in
// `error` and `out` left empty. Only a regular file is read.
bool readHairFile(const char* path, HairData& out, std::string& error);

// The same for the bytes of a HAIR file held in memory, checked by the same rules.
bool readHairBytes(const void* data, std::size_t size, HairData& out, std::string& error);

}  // namespace hair
