// Per-strand values for the renderer, keyed by declaration ("float SurfaceU"), each a
// byte buffer in native byte order. Owned by the host and filled by the shaper.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

using PrimitiveVariableMap = std::map<std::string, std::vector<uint8_t>>;
