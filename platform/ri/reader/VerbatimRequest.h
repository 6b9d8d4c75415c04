// Requests this library does not know (newer renderers add their own) are written
// to the current stream as they were read, so that reading and writing back loses
// nothing; whoever reads the stream may know them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "Argument.h"

namespace ri::reader {

// False when no stream is open to take it.
bool writeVerbatim(const std::string& name, const std::vector<Argument>& arguments, std::size_t count);

}  // namespace ri::reader
